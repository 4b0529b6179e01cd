/*
 * Copies integer health to a linked slider, doing nothing when there is none.
 */
#include "player/HealthBar.hpp"

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"

void HealthBar::describe(KindBuilder<HealthBar>& k) {
    k.field("slider", &HealthBar::slider)
        .method("SetMaxHealth", &HealthBar::SetMaxHealth)
        .method("SetHealth", &HealthBar::SetHealth);
}

// Also fills the bar, so a health below the maximum must be sent through SetHealth afterwards.
void HealthBar::SetMaxHealth(int health) {
    if (UiSlider* s = slider.get()) {
        s->maxValue = static_cast<float>(health);
        s->value = static_cast<float>(health);
    }
}

void HealthBar::SetHealth(int health) {
    if (UiSlider* s = slider.get()) s->value = static_cast<float>(health);
}
