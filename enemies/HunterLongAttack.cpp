#include "enemies/HunterLongAttack.hpp"

#include <cstddef>
#include <random>

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "platform/Log.hpp"

void HunterLongAttack::describe(KindBuilder<HunterLongAttack>& k) {
    k.field("Spear", &HunterLongAttack::Spear)
        .field("launchForce", &HunterLongAttack::launchForce)
        .field("launchRate", &HunterLongAttack::launchRate)
        .field("aims", &HunterLongAttack::aims);
}

// The enable step runs only on an active object, so each activation of the launch point (or
// re-enabling while it is active) starts one more loop; deactivation ends them all.
void HunterLongAttack::onEnable() {
    startSequence(throwLoop());
}

TimedSequence HunterLongAttack::throwLoop() {
    // With no aim markers there is nowhere to throw. A rate of 0 or less throws once a frame,
    // as the close strike at 0 strikes (a zero wait resumes on the next frame): a fault of the
    // level data that shows, rather than a hunter frozen in its throwing stance.
    if (aims.empty()) co_return;
    if (launchRate <= 0.0f)
        devLog("HunterLongAttack on " + object().name() + ": launchRate " +
               std::to_string(launchRate) + " s, throwing once a frame");
    while (true) {
        const bool aimed = pickAim();
        co_await waitSeconds(launchRate);
        // A marker removed from the level costs that one throw, not the loop.
        if (aimed) throwSpear();
    }
}

bool HunterLongAttack::pickAim() {
    std::uniform_int_distribution<std::size_t> pick(0, aims.size() - 1);
    const SceneObject* marker = aims[pick(world().random())].get();
    if (marker == nullptr) return false;
    direction = marker->position().xy() - object().position().xy();
    return true;
}

void HunterLongAttack::throwSpear() {
    // Without a spear template there is nothing to throw.
    if (!Spear) return;
    SceneObject* spear = Spear->instantiate(world(), object().position(), object().rotation());
    if (auto* body = spear != nullptr ? spear->getPart<Rigidbody>() : nullptr)
        body->setVelocity({launchForce * direction.x, launchForce * direction.y});
}
