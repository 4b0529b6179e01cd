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

void Physics::Impl::findTriggerPairs() {
    ++stepsTaken;
    // Broadphase candidates, then an exact shape test: the cost follows the overlaps, not the
    // number of colliders squared.
    struct Query : b2QueryCallback {
        Query(Impl& impl, Collider& trigger) : impl(impl), trigger(trigger) {}
        bool ReportFixture(b2Fixture* other) override {
            Collider* c = colliderOf(other);
            if (c == &trigger || bodyObjectOf(*c) == bodyObjectOf(trigger) ||
                !impl.layersCollide(trigger.object().layer(), c->object().layer()))
                return true;
            const b2Fixture& mine = *trigger.fixture_;
            // The tree's boxes are fattened for motion; the tight boxes reject most candidates
            // before the exact (and far dearer) shape test.
            if (!b2TestOverlap(mine.GetAABB(0), other->GetAABB(0))) return true;
            if (impl.overlapsNow(trigger, *c)) {
                const bool lower = trigger.serial_ < c->serial_;
                impl.found.push_back({lower ? trigger.serial_ : c->serial_,
                                      lower ? c->serial_ : trigger.serial_, lower ? &trigger : c,
                                      lower ? c : &trigger});
            }
            return true;
        }
        Impl& impl;
        Collider& trigger;
    };
    found.clear();
    for (Collider* c : colliders) {
        if (!c->trigger_ || c->fixture_ == nullptr) continue;
        Query query(*this, *c);
        world.QueryAABB(&query, c->fixture_->GetAABB(0));
    }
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
