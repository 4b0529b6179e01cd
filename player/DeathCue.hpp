#pragma once
// What the player sees and hears as the animal dies, so a death reads at once on a phone: a low,
// sad sting, the screen darkening toward a deep red vignette until the level reloads, and the
// animal's shape flashing red. The animal's health plays it with the death's slow motion; it
// changes no timing of the death.

#include "platform/World.hpp"

class SpriteRenderer;
class UiImage;

class DeathCue {
  public:
    /// The cue's own object (its sting and its vignette), from the death on; null before.
    [[nodiscard]] SceneObject* shown() const { return cue_.get(); }

    /// A timed sequence for the dying animal's health: sounds the sting, then darkens the screen
    /// over `seconds` of scaled time (the time until the level reloads), the animal flashing
    /// for the first moments. The cue goes with the scene at the reload.
    TimedSequence play(SceneObject& animal, float seconds);
    /// A further death brought the reload nearer, `seconds` from now: the screen is dark by then.
    void reloadSooner(float seconds);

  private:
    [[nodiscard]] float darkness() const;
    void show();

    Handle<SceneObject> cue_;
    Handle<UiImage> vignette_;
    Handle<SpriteRenderer> sprite_;
    Rgba spriteColour_;
    // Scaled seconds since the death; the darkness ramps from `rampFrom_` at `rampStart_` to
    // its darkest at `reloadAt_`.
    float elapsed_ = 0.0f;
    float rampStart_ = 0.0f;
    float rampFrom_ = 0.0f;
    float reloadAt_ = 0.0f;
};
