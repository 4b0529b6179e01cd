#include "platform/World.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/Log.hpp"

World::World(WorldOptions options) : options_(options), random_(options.randomSeed) {
    if (!(options_.physicsStep > 0.0f) || !std::isfinite(options_.physicsStep)) {
        devLog("physics step must be a positive number of seconds; using 0.02");
        options_.physicsStep = 0.02f;
    }
    options_.maxStepsPerFrame = std::max(1, options_.maxStepsPerFrame);
    time_.fixedDelta = options_.physicsStep;
}

World::~World() {
    // Tear the whole scene down through the normal path so parts and modules see it go.
    for (SceneObject* r : roots_) destroy(*r);
    endFrame();
    modules_.clear();
}

// ---- objects ------------------------------------------------------------------------------

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    objects_.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name))));
    SceneObject& o = *objects_.back();
    o.serial_ = nextObjectSerial_++;
    index_.add(o);
    o.parent_ = parent;
    if (parent != nullptr) {
        parent->children_.push_back(&o);
        o.activeInScene_ = parent->activeInScene_;
        // Made by a teardown step of its parent: it must not outlive the parent it points to.
        if (parent->destroyPending_) destroy(o);
    } else {
        roots_.push_back(&o);
    }
    return o;
}

void World::destroy(SceneObject& object, float delay) {
    if (delay > 0.0f && std::isfinite(delay)) {
        timedDestroys_.push_back({object.handle(), time_.time + delay});
        return;
    }
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    destroyQueue_.emplace_back(&object);
}

namespace {
template <class Pred>
void collectDepthFirst(const std::vector<SceneObject*>& level, const Pred& pred,
                       std::vector<SceneObject*>& out, bool firstOnly) {
    for (SceneObject* o : level) {
        if (firstOnly && !out.empty()) return;
        if (pred(*o)) out.push_back(o);
        collectDepthFirst(o->children(), pred, out, firstOnly);
    }
}
}  // namespace

// The index answers at once when one object has the name or tag (the player, the music);
// several are put in scene order by a walk, as the answer depends on it.
std::vector<SceneObject*> World::inSceneOrder(const std::vector<SceneObject*>& matches,
                                              const std::string& (SceneObject::*key)() const,
                                              std::string_view value, bool firstOnly) const {
    if (matches.size() <= 1) return matches;
    std::vector<SceneObject*> out;
    collectDepthFirst(
        roots_, [&](const SceneObject& o) { return (o.*key)() == value; }, out, firstOnly);
    return out;
}

SceneObject* World::find(std::string_view name) const {
    const auto first = inSceneOrder(index_.named(name), &SceneObject::name, name, true);
    return first.empty() ? nullptr : first.front();
}

SceneObject* World::findWithTag(std::string_view tag) const {
    const auto first = inSceneOrder(index_.tagged(tag), &SceneObject::tag, tag, true);
    return first.empty() ? nullptr : first.front();
}

std::vector<SceneObject*> World::findAll(std::string_view name) const {
    return inSceneOrder(index_.named(name), &SceneObject::name, name, false);
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    return inSceneOrder(index_.tagged(tag), &SceneObject::tag, tag, false);
}

std::vector<SceneObject*> World::allObjects() const {
    std::vector<SceneObject*> out;
    collectDepthFirst(
        roots_, [](const SceneObject&) { return true; }, out, false);
    return out;
}

void World::rootsChanged(SceneObject& object, SceneObject* oldParent) {
    index_.orderChanged();
    if (oldParent == nullptr) std::erase(roots_, &object);
    if (object.parent_ == nullptr) roots_.push_back(&object);
}

// ---- construction -------------------------------------------------------------------------

World::Construction::Construction(World& world) : world_(world) {
    world_.batches_.emplace_back();
}

World::Construction::~Construction() {
    world_.completeBatch();
}

void World::registerScript(Script& script) {
    script.serial_ = nextScriptSerial_++;
    if (script.kind_->receivesFrame) frameScripts_.push_back(&script);
    if (script.kind_->receivesPhysicsStep) physicsScripts_.push_back(&script);
    if (batches_.empty()) {
        batches_.emplace_back();
        batches_.back().push_back(&script);
        completeBatch();
    } else {
        batches_.back().push_back(&script);
    }
}

void World::completeBatch() {
    const Busy busy(*this);
    std::vector<Script*> batch = std::move(batches_.back());
    batches_.pop_back();
    // Scripts of the batch stay allocated until the frame's end even if a creation step
    // asks for their removal, so the raw pointers hold; removal is checked per step.
    for (Script* s : batch) {
        if (s->removalPending_ || s->created_) continue;
        s->created_ = true;
        s->onCreate();
    }
    for (Script* s : batch) {
        s->constructed_ = true;
        s->refreshLive();
    }
}

void World::activeStateChanged(const std::vector<SceneObject*>& changed) {
    bool anyDeactivated = false;
    for (SceneObject* o : changed) {
        const bool active = o->activeInScene_;
        anyDeactivated = anyDeactivated || !active;
        for (std::size_t i = 0; i < o->parts_.size(); ++i)
            o->parts_[i]->onActiveInSceneChanged(active);
        for (std::size_t i = 0; i < o->scripts_.size(); ++i) o->scripts_[i]->refreshLive();
    }
    if (anyDeactivated) scheduler_.stopInactive();
}

// ---- time ---------------------------------------------------------------------------------

void World::setTimeScale(float scale) {
    if (!(scale >= 0.0f) || !std::isfinite(scale)) {
        devLog("setTimeScale: " + std::to_string(scale) + " is not a time scale; kept " +
               std::to_string(time_.timeScale));
        return;
    }
    time_.timeScale = scale;
}

float World::randomRange(float min, float max) {
    if (!(max > min)) return min;
    return std::uniform_real_distribution<float>(min, max)(random_);
}

// ---- scenes -------------------------------------------------------------------------------

bool World::loadScene(std::string_view name) {
    if (!scenes_.contains(name)) {
        devLog("loadScene: no scene named '" + std::string(name) + "'; the load is refused");
        return false;
    }
    requestedScene_ = std::string(name);
    return true;
}

bool World::loadSceneNow(std::string_view name) {
    if (!loadScene(name)) return false;
    if (busy_ > 0) {
        devLog("loadSceneNow: '" + std::string(name) +
               "' asked for from inside a frame or a script moment; it loads at the next frame");
        return true;
    }
    const std::string scene = std::exchange(requestedScene_, {});
    return carryOutLoad(scene);
}

bool World::carryOutLoad(const std::string& name) {
    const SceneRegistry::Builder* builder = scenes_.find(name);
    if (builder == nullptr) return false;  // checked when requested; the registry may have changed
    const Busy busy(*this);
    for (const auto& m : modules_) m->sceneUnloading(*this);
    tearDownScene();
    startSceneClock();
    loadRefused_ = false;
    {
        Construction batch(*this);
        (*builder)(*this);
    }
    if (std::exchange(loadRefused_, false)) {
        const bool goBack = !activeScene_.empty() && activeScene_ != name;
        devLog("scene load: \"" + name + "\" is refused" +
               (goBack ? "; \"" + activeScene_ + "\" loads again" : ""));
        if (goBack) carryOutLoad(std::string(activeScene_));
        return false;
    }
    for (const auto& m : modules_) m->sceneLoaded(*this);
    SceneChange change{activeScene_, name};
    activeScene_ = name;
    activeSceneChanged.raise(this, change);
    return true;
}

void World::startSceneClock() {
    // A scene plays the same under the same input however it was reached (a fresh start, the
    // level before, a death): no part-step left over from the last scene, the same random draws.
    accumulator_ = 0.0;
    random_.seed(options_.randomSeed);
}

void World::tearDownScene() {
    // Disable steps of the dying may create objects; those go too, a few rounds deep. A chain
    // that keeps making objects past that is the level's own loop: log it rather than hang.
    constexpr int kTeardownRounds = 8;
    const auto leftOver = [this] {
        return std::any_of(roots_.begin(), roots_.end(),
                           [](const SceneObject* r) { return !r->survives_; });
    };
    for (int round = 0; round < kTeardownRounds && leftOver(); ++round) {
        for (SceneObject* r : std::vector<SceneObject*>(roots_))
            if (!r->survives_) destroy(*r);
        endFrame();
    }
    if (leftOver())
        devLog("scene load: teardown steps keep creating objects; some stay in the new scene");
}

// ---- the frame ----------------------------------------------------------------------------

void World::runFrame(float realSeconds) {
    // Real frame time is clamped so a stall (debugger, slow disk) cannot fling the game ahead.
    const float frameTime = std::clamp(std::isfinite(realSeconds) ? realSeconds : 0.0f, 0.0f, 0.1f);
    const Busy busy(*this);
    ++time_.frame;
    time_.unscaledDelta = frameTime;
    time_.delta = frameTime * time_.timeScale;
    time_.unscaledTime += frameTime;

    // 1. A load requested during the last frame.
    if (!requestedScene_.empty()) carryOutLoad(std::exchange(requestedScene_, {}));

    // 2. Input.
    for (const auto& m : modules_) m->pollInput(*this);

    // 3. First-frame steps of scripts enabled since.
    runFirstFrameSteps();

    // 4. Physics at its fixed step; the time scale changes how many steps run, not their length.
    runPhysics();

    // Scaled clock for this frame's per-frame calls, delayed calls and sequences.
    time_.delta = frameTime * time_.timeScale;
    time_.time += time_.delta;

    // 5. Per-frame calls.
    runFirstFrameSteps();
    runFrameCalls();

    // 6. Delayed calls due by now, then sequences whose wait has ended.
    scheduler_.runDueCalls(time_.time);
    scheduler_.resumeDue(time_.time, time_.frame);

    // 7-9. Animation and cutscenes, camera rigs, rendering.
    for (const auto& m : modules_) m->animate(*this, time_.delta);
    for (const auto& m : modules_) m->late(*this, time_.delta);
    for (const auto& m : modules_) m->render(*this);

    // 10. Structural changes queued during the frame.
    endFrame();
}

void World::runFirstFrameSteps() {
    // Creation order, whatever order the scripts were enabled in. Sorted again only when some
    // joined: scripts disabled before their first frame wait here, a level's worth of them.
    if (!std::exchange(awaitingInOrder_, true))
        std::stable_sort(awaitingFirstFrame_.begin(), awaitingFirstFrame_.end(),
                         [](const Handle<Script>& a, const Handle<Script>& b) {
                             const Script* x = a.get();
                             const Script* y = b.get();
                             return (x != nullptr ? x->serial_ : 0) <
                                    (y != nullptr ? y->serial_ : 0);
                         });
    // Index loop: a first-frame step may enable further scripts, which join this pass.
    for (std::size_t i = 0; i < awaitingFirstFrame_.size(); ++i) {
        Script* s = awaitingFirstFrame_[i].get();
        if (s == nullptr || s->started_ || !s->live_) continue;
        s->started_ = true;
        s->onFirstFrame();
    }
    std::erase_if(awaitingFirstFrame_, [](const Handle<Script>& h) {
        const Script* s = h.get();
        return s == nullptr || s->started_;
    });
}

void World::runPhysics() {
    const float step = options_.physicsStep;
    accumulator_ += static_cast<double>(time_.unscaledDelta) * time_.timeScale;
    stepsLastFrame_ = 0;
    time_.inPhysicsStep = true;
    time_.delta = step;
    while (accumulator_ >= step && stepsLastFrame_ < options_.maxStepsPerFrame) {
        runFirstFrameSteps();
        const std::size_t count = physicsScripts_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Script* s = physicsScripts_[i];
            if (s->live_ && s->started_) s->onPhysicsStep();
        }
        for (const auto& m : modules_) m->physicsStep(*this, step);
        accumulator_ -= step;
        ++stepsLastFrame_;
    }
    // A backlog beyond the step limit is dropped; only the part of one step is kept.
    if (accumulator_ >= step) accumulator_ = std::fmod(accumulator_, static_cast<double>(step));
    time_.inPhysicsStep = false;
}

void World::runFrameCalls() {
    // Scripts added during the pass wait for the next frame (they have not had their first
    // frame yet); removal and destruction wait for the frame's end, so the pointers hold.
    const std::size_t count = frameScripts_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Script* s = frameScripts_[i];
        if (s->live_ && s->started_) s->onFrame();
    }
}

namespace {
template <class T>
std::vector<T*> snapshotOf(const std::vector<std::unique_ptr<T>>& list) {
    std::vector<T*> out;
    out.reserve(list.size());
    for (const auto& item : list) out.push_back(item.get());
    return out;
}
}  // namespace

std::vector<SceneObject*> World::takeComponentsRemovedOn() {
    // Creation order, as the end of the frame has always visited objects.
    std::vector<SceneObject*> out;
    for (const Handle<SceneObject>& h : std::exchange(componentsRemovedOn_, {}))
        if (SceneObject* o = h.get()) out.push_back(o);
    std::sort(out.begin(), out.end(),
              [](const SceneObject* a, const SceneObject* b) { return a->serial_ < b->serial_; });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void World::endFrame() {
    const Busy busy(*this);
    for (TimedDestroy& t : timedDestroys_) {
        SceneObject* o = t.object.get();
        if (o != nullptr && t.due <= time_.time) {
            destroy(*o);
            t.object = {};
        }
    }
    std::erase_if(timedDestroys_, [](const TimedDestroy& t) { return !t.object; });

    // Disable steps may queue more destruction or removal: repeat until nothing new comes.
    // Sets beside the lists: a scene load tears down thousands of objects at once.
    std::vector<SceneObject*> dying;
    std::unordered_set<const SceneObject*> dyingSet;
    std::unordered_set<const Component*> removed;
    bool anyRemoved = false;
    std::vector<SceneObject*> touched;
    while (!destroyQueue_.empty() || !componentsRemovedOn_.empty()) {
        const std::vector<Handle<SceneObject>> queue = std::exchange(destroyQueue_, {});
        for (const Handle<SceneObject>& h : queue) {
            SceneObject* o = h.get();
            if (o == nullptr || dyingSet.contains(o)) continue;
            // A child queued before its parent is already on its way: once is enough.
            std::vector<SceneObject*> subtree{o};
            collectDepthFirst(
                o->children_, [&](const SceneObject& c) { return !dyingSet.contains(&c); }, subtree,
                false);
            for (SceneObject* d : subtree) {
                d->destroyPending_ = true;
                d->tornDown_ = true;
                for (auto& s : d->scripts_) s->removalPending_ = true;
                for (auto& p : d->parts_) {
                    p->removalPending_ = true;
                    index_.partChanged(*p);
                }
                dying.push_back(d);
                dyingSet.insert(d);
            }
            for (SceneObject* d : subtree)
                for (std::size_t i = 0; i < d->scripts_.size(); ++i) d->scripts_[i]->refreshLive();
            for (SceneObject* d : subtree) {
                for (std::size_t i = 0; i < d->parts_.size(); ++i) d->parts_[i]->onDestroying();
                for (const auto& m : modules_) m->objectDestroyed(*this, *d);
            }
        }
        // Snapshots: a disable step or an exit call may create objects, scripts or parts.
        for (SceneObject* obj : takeComponentsRemovedOn()) {
            if (obj->destroyPending_) continue;
            touched.push_back(obj);
            for (Script* s : snapshotOf(obj->scripts_))
                if (s->removalPending_ && removed.insert(s).second) {
                    anyRemoved = true;
                    s->refreshLive();
                }
            for (Part* p : snapshotOf(obj->parts_))
                if (p->removalPending_ && removed.insert(p).second) {
                    anyRemoved = true;
                    p->onDestroying();
                }
        }
    }
    if (dying.empty() && !anyRemoved) return;

    const auto gone = [](Script* s) { return s->removalPending_; };
    std::erase_if(frameScripts_, gone);
    std::erase_if(physicsScripts_, gone);
    for (SceneObject* d : dying)
        if (d->parent_ != nullptr && !d->parent_->destroyPending_)
            std::erase(d->parent_->children_, d);
    std::erase_if(roots_, [&](const SceneObject* r) { return dyingSet.contains(r); });
    for (SceneObject* obj : touched) {
        if (obj->destroyPending_) continue;
        std::erase_if(obj->scripts_,
                      [](const std::unique_ptr<Script>& s) { return s->removalPending_; });
        std::erase_if(obj->parts_, [&](const std::unique_ptr<Part>& p) {
            if (p->removalPending_ && p->followsPlacement()) --obj->placementFollowers_;
            return p->removalPending_;
        });
    }
    // Handles go null before any destructor runs, so teardown code never sees half an object.
    for (SceneObject* d : dying) {
        index_.remove(*d);
        for (auto& s : d->scripts_) s->releaseHandles();
        for (auto& p : d->parts_) p->releaseHandles();
        d->releaseHandles();
    }
    std::erase_if(objects_,
                  [](const std::unique_ptr<SceneObject>& o) { return o->destroyPending_; });
    scheduler_.dropDead();
}
