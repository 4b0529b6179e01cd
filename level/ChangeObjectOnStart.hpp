#pragma once
// A set-piece switch: destroys, shows and hides objects and turns scripts off and on, when its
// scene starts or when a cutscene, an animation, a button or an event list calls for it.

#include <vector>

#include "platform/World.hpp"

class Animator;

class ChangeObjectOnStart : public Script {
  public:
    static constexpr std::string_view kindName = "ChangeObjectOnStart";
    static void describe(KindBuilder<ChangeObjectOnStart>& k);

    std::vector<Handle<SceneObject>> toDestroys;
    std::vector<Handle<SceneObject>> toActivates;
    std::vector<Handle<SceneObject>> toDisables;
    std::vector<Handle<Script>> toDisableScripts;
    std::vector<Handle<Script>> toEnableScripts;
    Handle<Animator> enableAnim;
    Handle<SceneObject> drum;
    bool notOnStart = false;
    bool resumeTime = false;

    void onFirstFrame() override;

    /// The switch on demand; may run any number of times, also with `notOnStart` set.
    void changeObject();

  private:
    void switchObjectsAndScripts();
    void makeDrumReadable();
};
