#include "level/ChangeObjectOnStart.hpp"

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"

namespace {
// The layer the player's drum probe looks in: a drum moved there can be opened.
constexpr int kDrumLayer = 10;
// Normal game speed, for a set piece that ends a pause or a slow motion.
constexpr float kNormalTimeScale = 1.0f;
}  // namespace

void ChangeObjectOnStart::describe(KindBuilder<ChangeObjectOnStart>& k) {
    k.field("toDestroys", &ChangeObjectOnStart::toDestroys)
        .field("toActivates", &ChangeObjectOnStart::toActivates)
        .field("toDisables", &ChangeObjectOnStart::toDisables)
        .field("toDisableScripts", &ChangeObjectOnStart::toDisableScripts)
        .field("toEnableScripts", &ChangeObjectOnStart::toEnableScripts)
        .field("enableAnim", &ChangeObjectOnStart::enableAnim)
        .field("drum", &ChangeObjectOnStart::drum)
        .field("notOnStart", &ChangeObjectOnStart::notOnStart)
        .field("resumeTime", &ChangeObjectOnStart::resumeTime)
        .method("changeObject", &ChangeObjectOnStart::changeObject);
}

void ChangeObjectOnStart::onFirstFrame() {
    if (notOnStart) return;
    switchObjectsAndScripts();
    if (Animator* a = enableAnim.get()) a->enabled = true;
    makeDrumReadable();
}

void ChangeObjectOnStart::changeObject() {
    switchObjectsAndScripts();
    makeDrumReadable();
    if (resumeTime) world().setTimeScale(kNormalTimeScale);
}

// Entries that are empty, or whose target is already gone, are passed over: a set piece may run
// again after some of its objects have been destroyed by an earlier run.
void ChangeObjectOnStart::switchObjectsAndScripts() {
    for (const Handle<SceneObject>& o : toDestroys)
        if (SceneObject* target = o.get()) world().destroy(*target);
    for (const Handle<SceneObject>& o : toActivates)
        if (SceneObject* target = o.get()) target->setActive(true);
    for (const Handle<SceneObject>& o : toDisables)
        if (SceneObject* target = o.get()) target->setActive(false);
    for (const Handle<Script>& s : toDisableScripts)
        if (Script* target = s.get()) target->setEnabled(false);
    for (const Handle<Script>& s : toEnableScripts)
        if (Script* target = s.get()) target->setEnabled(true);
}

void ChangeObjectOnStart::makeDrumReadable() {
    if (SceneObject* d = drum.get()) d->setLayer(kDrumLayer);
}
