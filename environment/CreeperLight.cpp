#include "environment/CreeperLight.hpp"

#include <cmath>

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"

namespace {
// World units, horizontally: beyond this the animal is too far for the light to wake up.
constexpr float kWakeDistance = 10.0f;
}  // namespace

void CreeperLight::describe(KindBuilder<CreeperLight>& k) {
    k.field("timeToLight", &CreeperLight::timeToLight)
        .field("timeTurnedOn", &CreeperLight::timeTurnedOn)
        .method("TurnOff", &CreeperLight::TurnOff)
        .method("TurnOn", &CreeperLight::TurnOn);
}

void CreeperLight::onCreate() {
    lightScript = object().getPart<Light2D>();
    player = Handle<SceneObject>(world().find("Player"));
}

void CreeperLight::onFirstFrame() {
    TurnOff();
}

void CreeperLight::TurnOff() {
    if (Light2D* light = lightScript.get()) light->enabled = false;
    callAfter("TurnOn", timeToLight);
}

void CreeperLight::TurnOn() {
    if (Light2D* light = lightScript.get(); light != nullptr && playerIsNear())
        light->enabled = true;
    callAfter("TurnOff", timeTurnedOn);
}

bool CreeperLight::playerIsNear() const {
    // Without a player (it died and is gone) nobody is near: the light stays dark but keeps
    // its rhythm, so it wakes again for the player of the reloaded level.
    const SceneObject* p = player.get();
    return p != nullptr && std::fabs(p->position().x - object().position().x) < kWakeDistance;
}
