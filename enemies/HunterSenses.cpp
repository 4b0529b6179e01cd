/*
 * Stateless helpers that act on the objects passed to them. The sign of the hunter's local x scale
 * is the one record of its facing: face writes it, facesLeft reads it and sees aims its ray by it,
 * so a turn counts from the next sight check on.
 */
#include "enemies/HunterSenses.hpp"

#include <cmath>

#include "platform/Engine.hpp"

namespace hunter {
bool facesLeft(const SceneObject& hunter) {
    return hunter.localScale().x > 0.0f;
}

bool sees(const SceneObject& hunter, const SceneObject* sight, float distance, LayerMask layers) {
    Physics* physics = hunter.world().module<Physics>();
    if (sight == nullptr || physics == nullptr) return false;
    const Vec2 along = facesLeft(hunter) ? Vec2{-1.0f, 0.0f} : Vec2{1.0f, 0.0f};
    return physics->raycast(sight->position().xy(), along, distance, layers, &hunter).has_value();
}

void stepToward(SceneObject& hunter, Vec2 target, float speed) {
    const Vec2 from = hunter.position().xy();
    const Vec2 gap = target - from;
    const float reach = speed * hunter.world().deltaTime();
    const float length = gap.length();
    // With speed 2, a frame of 0.5 s and a gap 4 long, reach is 1 and the step covers a quarter of
    // the gap. The zero test prevents a division by zero when reach is negative.
    const Vec2 to = length <= reach || length == 0.0f ? target : from + gap * (reach / length);
    hunter.setPosition({to.x, to.y, 0.0f});
}

void face(SceneObject& hunter, SceneObject* launchPoint, bool right) {
    hunter.setLocalScale({right ? -1.0f : 1.0f, 1.0f, 1.0f});
    if (launchPoint == nullptr) return;
    // Half a turn about the vertical axis is, in the plane, a mirror of the launch point's
    // horizontal axis with no turn about the depth axis.
    const Vec3 scale = launchPoint->localScale();
    // Dropping the old sign first makes repeated calls harmless: a width of 0.5 gives 0.5 facing
    // right and -0.5 facing left, whatever the last call left.
    const float width = std::fabs(scale.x);
    launchPoint->setLocalScale({right ? width : -width, scale.y, scale.z});
    launchPoint->setRotation(0.0f);
}

void setLaunchPointActive(SceneObject* launchPoint, bool active) {
    if (launchPoint != nullptr) launchPoint->setActive(active);
}

void setBool(Animator* anim, const char* name, bool value) {
    if (anim != nullptr) anim->setBool(name, value);
}

void setTrigger(Animator* anim, const char* name) {
    if (anim != nullptr) anim->setTrigger(name);
}

void switchScript(Script* script, bool on) {
    if (script != nullptr) script->setEnabled(on);
}
}  // namespace hunter
