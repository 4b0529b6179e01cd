#include "player/DeathCue.hpp"

#include <algorithm>

#include "platform/Engine.hpp"

namespace {
constexpr const char* kSting = "audio/death.ogg";
constexpr const char* kVignette = "art/vignette.json#0";
// Deep red; its alpha rises from 0 to kDarkest by the reload, the picture keeping the middle
// of the screen lighter than the edges.
constexpr Rgba kVignetteColour{0.25f, 0.0f, 0.02f, 0.0f};
constexpr float kDarkest = 0.92f;
// Under every other widget: the pause panel and the health bar stay readable over it.
constexpr int kUnderTheInterface = -100;
// Scaled seconds of each half of a flash: at the death's slow motion (0.3) a flash lasts about
// 0.8 s of real time, slow enough to read, and three of them fit before the quickest reload.
constexpr float kFlashHalf = 0.12f;
constexpr int kFlashes = 3;
constexpr Rgba kFlashTint{1.0f, 0.2f, 0.15f, 1.0f};

Rgba tinted(Rgba colour, Rgba tint) {
    return {colour.r * tint.r, colour.g * tint.g, colour.b * tint.b, colour.a * tint.a};
}

bool flashOn(float elapsed) {
    const int half = static_cast<int>(elapsed / kFlashHalf);
    return half < 2 * kFlashes && half % 2 == 0;
}
}  // namespace

TimedSequence DeathCue::play(SceneObject& animal, float seconds) {
    World& world = animal.world();
    SceneObject& cue = world.createObject("Death Cue");
    cue_ = &cue;
    auto* sting = cue.addPart<AudioSource>();
    sting->setClip(kSting);
    sting->play();
    auto* vignette = cue.addPart<UiImage>();
    vignette->rect.stretch = {1.0f, 1.0f};
    vignette->picture = kVignette;
    vignette->color = kVignetteColour;
    vignette->sortingOrder = kUnderTheInterface;
    vignette_ = vignette;
    SpriteRenderer* sprite = animal.getPart<SpriteRenderer>();
    sprite_ = sprite;
    if (sprite != nullptr) spriteColour_ = sprite->color;
    reloadAt_ = seconds;
    show();
    while (elapsed_ < reloadAt_) {
        co_await nextFrame();
        elapsed_ += world.deltaTime();
        show();
    }
}

void DeathCue::reloadSooner(float seconds) {
    if (elapsed_ + seconds >= reloadAt_) return;
    rampFrom_ = darkness();
    rampStart_ = elapsed_;
    reloadAt_ = elapsed_ + seconds;
}

float DeathCue::darkness() const {
    const float span = reloadAt_ - rampStart_;
    if (!(span > 0.0f)) return kDarkest;
    const float share = std::clamp((elapsed_ - rampStart_) / span, 0.0f, 1.0f);
    return rampFrom_ + (kDarkest - rampFrom_) * share;
}

void DeathCue::show() {
    if (UiImage* vignette = vignette_.get()) vignette->color.a = darkness();
    if (SpriteRenderer* sprite = sprite_.get())
        sprite->color = flashOn(elapsed_) ? tinted(spriteColour_, kFlashTint) : spriteColour_;
}
