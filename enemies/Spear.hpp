#pragma once
// A thrown spear: flies point first, sticks into whatever it hits, hurts the player it hits
// and is gone five seconds after it was thrown.

#include "platform/World.hpp"

class BoxCollider;
class Rigidbody;

class Spear : public Script {
  public:
    static constexpr std::string_view kindName = "Spear";
    static void describe(KindBuilder<Spear>& k);

    int damage = 0;

  private:
    Handle<Rigidbody> rig;
    Handle<BoxCollider> col;
    bool hasHit = false;

  public:
    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onCollision(const Collision& collision) override;

    [[nodiscard]] bool stuck() const { return hasHit; }

  private:
    void stick();
};
