#include "platform/animation/AnimationModule.hpp"

#include "platform/World.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/animation/ContentAssets.hpp"

void AnimationModule::animate(World& world, float scaledDelta) {
    // Snapshot first: an animation event may create or destroy objects and parts.
    std::vector<Handle<Animator>> animators;
    for (Animator* a : world.partsOf<Animator>())
        if (a->object().activeInScene()) animators.emplace_back(a);
    for (const Handle<Animator>& h : animators) {
        Animator* a = h.get();
        if (a == nullptr || a->removalPending() || !a->object().activeInScene()) continue;
        if (a->controller() == nullptr && !a->controllerPath.empty() && assets_ != nullptr) {
            auto controller = assets_->controller(a->controllerPath);
            // A controller with faults is logged once by the cache; the animator stays idle.
            if (!controller) continue;
            a->setController(std::move(controller));
        }
        a->advance(scaledDelta);
    }
}
