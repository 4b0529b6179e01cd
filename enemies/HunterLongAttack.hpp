#pragma once
// A hunter's spear thrower, on its launch point: while the launch point is active it throws a
// spear every launchRate seconds toward one of its aim markers, picked at random.

#include <vector>

#include "platform/Template.hpp"
#include "platform/World.hpp"

class HunterLongAttack : public Script {
  public:
    static constexpr std::string_view kindName = "HunterLongAttack";
    static void describe(KindBuilder<HunterLongAttack>& k);

    TemplateRef Spear;
    /// Multiplies the aim vector (marker minus thrower, in metres) into metres per second.
    float launchForce = 0.0f;
    float launchRate = 0.0f;
    std::vector<Handle<SceneObject>> aims;

  private:
    Vec2 direction;

  public:
    void onEnable() override;

  private:
    TimedSequence throwLoop();
    /// Aims at a marker drawn at random; false when there is none to aim at.
    bool pickAim();
    void throwSpear();
};
