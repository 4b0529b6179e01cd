/*
 * Alternates a sprite between two colours, starting dark on the first frame: TurnOff and TurnOn
 * each tint it, then schedule the other. With timeToLight 3 and timeTurnedOn 1 the cycle repeats
 * every 4 seconds.
 */
#include "environment/Darkness.hpp"

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"

void Darkness::describe(KindBuilder<Darkness>& k) {
    k.field("timeToLight", &Darkness::timeToLight)
        .field("timeTurnedOn", &Darkness::timeTurnedOn)
        .field("colorDark", &Darkness::colorDark)
        .field("colorLight", &Darkness::colorLight)
        .method("TurnOff", &Darkness::TurnOff)
        .method("TurnOn", &Darkness::TurnOn);
}

void Darkness::onCreate() {
    sprite = object().getPart<SpriteRenderer>();
}

void Darkness::onFirstFrame() {
    TurnOff();
}

void Darkness::TurnOff() {
    tint(colorDark);
    callAfter("TurnOn", timeToLight);
}

void Darkness::TurnOn() {
    tint(colorLight);
    callAfter("TurnOff", timeTurnedOn);
}

void Darkness::tint(Rgba color) {
    // A missing sprite skips only the colour; the callers still schedule each other.
    if (SpriteRenderer* s = sprite.get()) s->color = color;
}
