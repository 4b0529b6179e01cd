#pragma once
// Shows an enemy's health bar (or the label over several bars) only while the fight is on: while
// one of its enemies lives and is on the screen, and a little while after it runs off it. A bar
// of an enemy far away, or of a dead one, says nothing the player can use.

#include <limits>
#include <vector>

#include "platform/World.hpp"

class EnemyHealth;

class ShowWhileEnemyInView : public Script {
  public:
    static constexpr std::string_view kindName = "ShowWhileEnemyInView";
    static void describe(KindBuilder<ShowWhileEnemyInView>& k);

    /// The bar or label to show and hide.
    Handle<SceneObject> shown;
    /// The enemies it is about; it shows while any of them lives and has lately been in view.
    std::vector<Handle<EnemyHealth>> enemies;
    /// Seconds it stays after the last of them leaves the view: a charge or a chase that
    /// takes an enemy past the screen's edge for a moment does not make the bar blink.
    float lingerTime = 0.0f;

  private:
    float sinceSeen = std::numeric_limits<float>::infinity();

  public:
    void onFrame() override;

  private:
    [[nodiscard]] bool anyAlive() const;
    [[nodiscard]] bool anyAliveInView() const;
    [[nodiscard]] static bool alive(const EnemyHealth* enemy);
};
