/*
 * Shows health as a slider value and runs a pulse as a countdown: Pulse recolours the fill and
 * sets pulseLeft, and onFrame drains it, then puts the saved colour back. Without a slider, the
 * setters and Pulse change nothing.
 */
#include "player/HealthBar.hpp"

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"

void HealthBar::describe(KindBuilder<HealthBar>& k) {
    k.field("slider", &HealthBar::slider)
        .field("pulseColor", &HealthBar::pulseColor)
        .field("pulseSeconds", &HealthBar::pulseSeconds)
        .method("SetMaxHealth", &HealthBar::SetMaxHealth)
        .method("SetHealth", &HealthBar::SetHealth)
        .method("Pulse", &HealthBar::Pulse);
}

void HealthBar::SetMaxHealth(int health) {
    if (UiSlider* s = slider.get()) {
        s->maxValue = static_cast<float>(health);
        s->value = static_cast<float>(health);
    }
}

void HealthBar::SetHealth(int health) {
    if (UiSlider* s = slider.get()) s->value = static_cast<float>(health);
}

void HealthBar::Pulse() {
    UiSlider* s = slider.get();
    if (s == nullptr || !(pulseSeconds > 0.0f)) return;
    // Saved only when no pulse is running: during one the fill already has pulseColor, and saving
    // that would leave the bar stuck in it.
    if (!pulsing()) restingColor = s->fillColor;
    s->fillColor = pulseColor;
    pulseLeft = pulseSeconds;
}

void HealthBar::onFrame() {
    if (!pulsing()) return;
    pulseLeft -= world().deltaTime();
    if (pulsing()) return;
    if (UiSlider* s = slider.get()) s->fillColor = restingColor;
}
