#pragma once
// Brambles and sharp stones at the bottom of pits and along climbs. While the animal touches
// their trigger area it takes a plain hit (the stun of a hunter's club) every `hurtEvery`
// seconds of game time, and hops up off them, so a player sees where the pain came from and has
// a moment to climb out before the next one.

#include "platform/World.hpp"

class Thorns : public Script {
  public:
    static constexpr std::string_view kindName = "Thorns";
    static void describe(KindBuilder<Thorns>& k);

    /// Health taken by one hit (the animal has 100).
    int damage = 20;
    /// Seconds of game time between two hits while the animal stays on the thorns.
    float hurtEvery = 1.0f;
    /// Upward speed given to the animal by a hit that does not kill it, in units per second.
    float hopSpeed = 5.0f;

  private:
    /// Game time before which the thorns do not hurt again.
    double restUntil = 0.0;

  public:
    void onTriggerStay(Collider& other) override;

  private:
    void hurt(SceneObject& animal);
};
