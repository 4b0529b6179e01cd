#pragma once
// Watches a boss fight frame by frame and counts the boss's strikes on the animal: a fall of
// the animal's health by at least a strike's damage (the slow drain takes 1 at a time), and
// whether the boss looked at the animal when it struck. A rise (a berry, a restart) only
// moves the mark. Bosses look left with a positive
// horizontal scale.

#include <cmath>

#include "platform/Engine.hpp"

namespace support {
class StrikeWatch {
  public:
    /// `minDamage`: the smallest strike of the boss; `underReach`: closer than this to the boss's
    /// middle the animal is under it, and the boss counts as facing it whichever way it looks.
    StrikeWatch(int minDamage, float underReach) : minDamage_(minDamage), underReach_(underReach) {}

    void observe(const SceneObject* boss, const SceneObject& player, int health) {
        if (boss != nullptr && started_ && health <= last_ - minDamage_) {
            ++strikes_;
            const float dx = player.position().x - boss->position().x;
            const bool looksLeft = boss->localScale().x > 0.0f;
            if (std::abs(dx) > underReach_ && looksLeft != (dx < 0.0f)) ++strikesLookingAway_;
        }
        started_ = true;
        last_ = health;
    }
    [[nodiscard]] int strikes() const { return strikes_; }
    [[nodiscard]] int strikesLookingAway() const { return strikesLookingAway_; }

  private:
    int minDamage_;
    float underReach_;
    bool started_ = false;
    int last_ = 0;
    int strikes_ = 0;
    int strikesLookingAway_ = 0;
};
}  // namespace support
