// After the step: which trigger areas overlap which colliders (entered, stayed in, left), and
// the collisions Box2D began, told to the scripts of both sides.
#include <algorithm>

#include "platform/physics/PhysicsState.hpp"

using namespace physics_state;

SceneObject* Physics::Impl::bodyObjectOf(const Collider& c) {
    return c.owner_ != nullptr ? &c.owner_->object() : &c.object();
}

namespace {
bool samePose(const b2Transform& a, const b2Transform& b) {
    return a.p.x == b.p.x && a.p.y == b.p.y && a.q.s == b.q.s && a.q.c == b.q.c;
}
}  // namespace

bool Physics::Impl::overlapsNow(const Collider& trigger, const Collider& other) {
    const b2Fixture& a = *trigger.fixture_;
    const b2Fixture& b = *other.fixture_;
    const b2Transform& at = a.GetBody()->GetTransform();
    const b2Transform& bt = b.GetBody()->GetTransform();
    OverlapMemo& memo = overlaps[{trigger.fixtureId_, other.fixtureId_}];
    if (memo.step == 0 || !samePose(memo.triggerPose, at) || !samePose(memo.otherPose, bt)) {
        memo.overlap = shapesOverlap(*a.GetShape(), at, *b.GetShape(), bt);
        memo.triggerPose = at;
        memo.otherPose = bt;
    }
    memo.step = stepsTaken;
    return memo.overlap;
}

void Physics::Impl::forgetUnaskedOverlaps() {
    // Now and then, not every step: the pairs of fixtures that have parted or gone.
    constexpr std::uint64_t kSweepEvery = 64;
    if (stepsTaken % kSweepEvery != 0) return;
    std::erase_if(overlaps, [&](const auto& entry) { return entry.second.step < stepsTaken; });
}

void Physics::Impl::pairIfOverlapping(Collider& trigger, Collider& other,
                                      std::vector<TriggerPair>& out) {
    if (&other == &trigger || bodyObjectOf(other) == bodyObjectOf(trigger) ||
        !layersCollide(trigger.object().layer(), other.object().layer()))
        return;
    // The tree's boxes are fattened for motion; the tight boxes reject most candidates before
    // the exact (and far dearer) shape test.
    if (!b2TestOverlap(trigger.fixture_->GetAABB(0), other.fixture_->GetAABB(0))) return;
    if (!overlapsNow(trigger, other)) return;
    const bool lower = trigger.serial_ < other.serial_;
    out.push_back({lower ? trigger.serial_ : other.serial_, lower ? other.serial_ : trigger.serial_,
                   lower ? &trigger : &other, lower ? &other : &trigger});
}

namespace {
bool resting(const b2Fixture& f) {
    return f.GetBody()->GetType() == b2_staticBody;
}
}  // namespace

void Physics::Impl::findTriggerPairs() {
    ++stepsTaken;
    // Broadphase candidates, then an exact shape test: the cost follows the overlaps, not the
    // number of colliders squared. Each pair is tested trigger first, as it always has been,
    // whichever side found it.

    /// What a trigger's box meets in the tree: everything, or only what rests.
    struct AreaCandidates : b2QueryCallback {
        AreaCandidates(Impl& impl, Collider& trigger, bool restingOnly,
                       std::vector<Impl::TriggerPair>& out)
            : impl(impl), trigger(trigger), restingOnly(restingOnly), out(out) {}
        bool ReportFixture(b2Fixture* other) override {
            if (!restingOnly || resting(*other))
                impl.pairIfOverlapping(trigger, *colliderOf(other), out);
            return true;
        }
        Impl& impl;
        Collider& trigger;
        bool restingOnly;
        std::vector<Impl::TriggerPair>& out;
    };

    /// The resting areas a moving collider's box meets: found from the mover, as few things move.
    struct RestingAreasMet : b2QueryCallback {
        RestingAreasMet(Impl& impl, Collider& mover) : impl(impl), mover(mover) {}
        bool ReportFixture(b2Fixture* fixture) override {
            Collider* area = colliderOf(fixture);
            if (area->isTrigger() && resting(*fixture))
                impl.pairIfOverlapping(*area, mover, impl.found);
            return true;
        }
        Impl& impl;
        Collider& mover;
    };
    found.clear();
    if (restingVersionPaired != restingVersion) {
        restingPairs.clear();
        restingAreas = 0;
        for (Collider* c : colliders) {
            if (!c->trigger_ || c->fixture_ == nullptr || !resting(*c->fixture_)) continue;
            ++restingAreas;
            AreaCandidates candidates(*this, *c, true, restingPairs);
            world.QueryAABB(&candidates, c->fixture_->GetAABB(0));
        }
    }
    for (Collider* c : colliders) {
        if (c->fixture_ == nullptr || resting(*c->fixture_)) continue;
        const b2AABB& box = c->fixture_->GetAABB(0);
        if (c->trigger_) {
            AreaCandidates candidates(*this, *c, false, found);
            world.QueryAABB(&candidates, box);
        }
        if (restingAreas > 0) {
            RestingAreasMet areas(*this, *c);
            world.QueryAABB(&areas, box);
        }
    }
    restingVersionPaired = restingVersion;
    found.insert(found.end(), restingPairs.begin(), restingPairs.end());
    forgetUnaskedOverlaps();
    std::sort(found.begin(), found.end());
    // Two triggers find each other twice.
    found.erase(std::unique(found.begin(), found.end()), found.end());
}

void Physics::Impl::dispatchTriggers() {
    std::vector<TriggerEvent> events;
    std::vector<TriggerEvent> stays;
    auto before = pairs.begin();
    auto now = found.begin();
    while (before != pairs.end() || now != found.end()) {
        if (now == found.end() || (before != pairs.end() && *before < *now)) {
            events.push_back({TriggerMoment::Exit, before->a, before->b});
            ++before;
        } else if (before == pairs.end() || *now < *before) {
            events.push_back({TriggerMoment::Enter, now->a, now->b});
            ++now;
        } else {
            stays.push_back({TriggerMoment::Stay, now->a, now->b});
            ++before;
            ++now;
        }
    }
    std::swap(pairs, found);
    // Exits before enters: leaving one area and entering the next reads in that order.
    std::stable_partition(events.begin(), events.end(),
                          [](const TriggerEvent& e) { return e.moment == TriggerMoment::Exit; });
    events.insert(events.end(), stays.begin(), stays.end());
    for (const TriggerEvent& e : events) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (a == nullptr || b == nullptr) continue;
        const auto tell = [&](Collider& side, Collider& other) {
            forEachReceiver(side, [&](Script& s) {
                switch (e.moment) {
                    case TriggerMoment::Exit:
                        s.onTriggerExit(other);
                        break;
                    case TriggerMoment::Enter:
                        s.onTriggerEnter(other);
                        break;
                    case TriggerMoment::Stay:
                        s.onTriggerStay(other);
                        break;
                }
            });
        };
        tell(*a, *b);
        tell(*b, *a);
    }
}

void Physics::Impl::dispatchCollisions() {
    const std::vector<ContactRecord> snapshot = std::exchange(contacts, {});
    for (const ContactRecord& r : snapshot) {
        Collider* a = r.a.get();
        Collider* b = r.b.get();
        if (a == nullptr || b == nullptr) continue;
        const Collision forA{b, &b->object(), a, -r.normal, r.point, r.velocityA - r.velocityB};
        forEachReceiver(*a, [&](Script& s) { s.onCollision(forA); });
        if (r.b.get() == nullptr || r.a.get() == nullptr) continue;
        const Collision forB{a, &a->object(), b, r.normal, r.point, r.velocityB - r.velocityA};
        forEachReceiver(*b, [&](Script& s) { s.onCollision(forB); });
    }
}
