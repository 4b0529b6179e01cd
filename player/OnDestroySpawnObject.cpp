#include "player/OnDestroySpawnObject.hpp"

#include "platform/FieldCodec.hpp"

namespace {
// Seconds the effect stays before it is removed.
constexpr float kEffectLifetime = 4.0f;
}  // namespace

void OnDestroySpawnObject::describe(KindBuilder<OnDestroySpawnObject>& k) {
    k.field("spawnable", &OnDestroySpawnObject::spawnable)
        .field("OnDead", &OnDestroySpawnObject::OnDead)
        .method("SpawnSomething", &OnDestroySpawnObject::SpawnSomething);
}

void OnDestroySpawnObject::SpawnSomething() {
    if (!OnDead.empty()) OnDead.invoke();
    // A berry without an effect template just goes.
    if (!spawnable) return;
    SceneObject* copy = spawnable->instantiate(world(), object().position(), object().rotation());
    if (copy != nullptr) world().destroy(*copy, kEffectLifetime);
}
