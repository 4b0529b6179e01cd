#pragma once
// The running game: every scene object, the clock, the frame loop, delayed calls and timed
// sequences, scene loading and the engine modules. One World lives for the program's run; a
// scene load replaces its objects, not the World.

#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/FrameModule.hpp"
#include "platform/Notification.hpp"
#include "platform/SceneIndex.hpp"
#include "platform/SceneObject.hpp"
#include "platform/SceneRegistry.hpp"
#include "platform/Scheduler.hpp"
#include "platform/Time.hpp"

struct SceneChange {
    std::string previous;
    std::string current;
};

struct WorldOptions {
    /// Physics step length in seconds (project settings); must be > 0.
    float physicsStep = 0.02f;
    /// The most physics steps one frame may run; the rest of a backlog is dropped so a slow
    /// frame cannot snowball into slower ones.
    int maxStepsPerFrame = 8;
    std::uint32_t randomSeed = 20261223;
};

class World {
  public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- objects -------------------------------------------------------------------------
    /// Most objects alive at once: as many as one level file may hold, so any file that loads
    /// alone fits. Levels hold a few hundred; a template that spawns copies of itself would
    /// otherwise double them every frame until the machine gives out.
    static constexpr std::size_t kMaxLiveObjects = 100000;
    /// Creates an active, empty object (top level when `parent` is null). A child created under
    /// an object being destroyed goes with it.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    /// Objects alive now (those queued for destruction included).
    [[nodiscard]] std::size_t liveObjects() const { return objects_.size(); }
    /// True when `count` more objects stay within kMaxLiveObjects. Level data checks this
    /// before building anything, and refuses the build with a fault past it.
    [[nodiscard]] bool hasRoomFor(std::size_t count) const {
        return count <= kMaxLiveObjects && objects_.size() <= kMaxLiveObjects - count;
    }
    /// Queues the object (and its children) for destruction at the end of this frame, or
    /// `delay` seconds of scaled time from now. Destroying twice does nothing more.
    void destroy(SceneObject& object, float delay = 0.0f);
    /// First object, depth first in scene order, with this name / tag; null if none.
    [[nodiscard]] SceneObject* find(std::string_view name) const;
    [[nodiscard]] SceneObject* findWithTag(std::string_view tag) const;
    /// Every object with this name / tag, depth first in scene order.
    [[nodiscard]] std::vector<SceneObject*> findAll(std::string_view name) const;
    [[nodiscard]] std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    [[nodiscard]] const std::vector<SceneObject*>& roots() const { return roots_; }
    /// Every live object, depth first in scene order (a walk of the whole tree: not per frame).
    [[nodiscard]] std::vector<SceneObject*> allObjects() const;
    /// Every part of type T (not pending removal), depth first in scene order, from a list
    /// the world keeps up to date: what a module serves each frame.
    template <class T>
    [[nodiscard]] std::vector<T*> partsOf() const {
        const std::vector<Part*>& parts = partsWhere(&isPartOf<T>);
        std::vector<T*> out;
        out.reserve(parts.size());
        for (Part* p : parts) out.push_back(static_cast<T*>(p));
        return out;
    }
    /// The same for any filter (a plain function, one list each).
    [[nodiscard]] const std::vector<Part*>& partsWhere(SceneIndex::PartFilter filter) const {
        return index_.parts(filter, roots_);
    }
    /// First part of type T in scene order (the scene's joystick, its main camera ...).
    template <class T>
    [[nodiscard]] T* findPart() const {
        const std::vector<Part*>& parts = partsWhere(&isPartOf<T>);
        return parts.empty() ? nullptr : static_cast<T*>(parts.front());
    }
    template <class T>
    [[nodiscard]] T* findScript() const {
        for (SceneObject* r : roots_)
            if (T* t = r->getScriptInChildren<T>()) return t;
        return nullptr;
    }

    /// Two-phase construction. While a batch is open, new objects and scripts are built and
    /// their fields applied but no moment runs; when the outermost batch closes, every
    /// creation step runs (in creation order, also on inactive objects), then the enable
    /// steps of enabled scripts on active objects. Batches nest: an inner one (a template
    /// instantiated by a creation step) completes on its own when it closes.
    class Construction {
      public:
        explicit Construction(World& world);
        ~Construction();
        Construction(const Construction&) = delete;
        Construction& operator=(const Construction&) = delete;

      private:
        World& world_;
    };

    // ---- time ----------------------------------------------------------------------------
    [[nodiscard]] const GameTime& time() const { return time_; }
    [[nodiscard]] float timeScale() const { return time_.timeScale; }
    /// Negative and non-finite scales are refused (logged); the scale survives scene loads.
    void setTimeScale(float scale);
    [[nodiscard]] float deltaTime() const { return time_.delta; }
    /// Seeded generator: the same seed and inputs give the same game.
    [[nodiscard]] std::mt19937& random() { return random_; }
    /// Uniform float in [min, max] (min when max < min).
    float randomRange(float min, float max);

    // ---- scenes --------------------------------------------------------------------------
    [[nodiscard]] SceneRegistry& scenes() { return scenes_; }
    /// Requests a load, carried out at the start of the next frame (the last request of a
    /// frame wins). An unknown name is refused with a log line and returns false.
    bool loadScene(std::string_view name);
    /// Carries out a load now (start-up and tests); same rules as a requested load, and false
    /// when the scene's builder refused it. From inside
    /// a frame or any script moment it would tear down the caller's own objects under it: there
    /// it becomes a request (as loadScene) and the log says so.
    bool loadSceneNow(std::string_view name);
    [[nodiscard]] const std::string& activeSceneName() const { return activeScene_; }
    /// Called by a scene's builder that cannot build its scene (its level data has faults):
    /// the load is refused and the scene that was playing loads again, so play goes on where
    /// the player was rather than in an empty scene. A refused first load leaves no scene.
    void refuseSceneLoad() { loadRefused_ = true; }
    /// Raised after the new scene's objects have run their creation and enable steps.
    Notification<World, SceneChange> activeSceneChanged;
    void quit() { quitRequested_ = true; }
    [[nodiscard]] bool quitRequested() const { return quitRequested_; }

    // ---- the frame -----------------------------------------------------------------------
    /// Runs one frame covering `realSeconds` (clamped to 0 .. 0.1 s).
    void runFrame(float realSeconds);
    [[nodiscard]] int physicsStepsLastFrame() const { return stepsLastFrame_; }

    // ---- modules -------------------------------------------------------------------------
    template <class T>
    T& addModule(std::unique_ptr<T> module) {
        T& ref = *module;
        modules_.push_back(std::move(module));
        return ref;
    }
    template <class T>
    [[nodiscard]] T* module() const {
        for (const auto& m : modules_)
            if (auto* t = dynamic_cast<T*>(m.get())) return t;
        return nullptr;
    }

    [[nodiscard]] Scheduler& scheduler() { return scheduler_; }

  private:
    friend class SceneObject;
    friend class Script;

    template <class T>
    static bool isPartOf(const Part& part) {
        return dynamic_cast<const T*>(&part) != nullptr;
    }

    void registerScript(Script& script);
    void completeBatch();
    void runFirstFrameSteps();
    void runPhysics();
    void runFrameCalls();
    void endFrame();
    bool carryOutLoad(const std::string& name);
    void tearDown(SceneObject& object);
    void destroyNow(SceneObject& object);
    void activeStateChanged(const std::vector<SceneObject*>& changed);
    void tearDownScene();
    void startSceneClock();
    /// Objects that had a removal requested since the last call, in creation order, once each.
    [[nodiscard]] std::vector<SceneObject*> takeComponentsRemovedOn();
    /// Marks the world busy (a frame, a batch, a teardown, a moment) while it lives.
    class Busy {
      public:
        explicit Busy(World& world) : world_(world) { ++world_.busy_; }
        ~Busy() { --world_.busy_; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

      private:
        World& world_;
    };
    void rootsChanged(SceneObject& object, SceneObject* oldParent);
    [[nodiscard]] std::vector<SceneObject*> inSceneOrder(const std::vector<SceneObject*>& matches,
                                                         const std::string& (SceneObject::*key)()
                                                             const,
                                                         std::string_view value,
                                                         bool firstOnly) const;

    WorldOptions options_;
    GameTime time_;
    std::mt19937 random_;
    double accumulator_ = 0.0;
    int stepsLastFrame_ = 0;

    std::vector<std::unique_ptr<SceneObject>> objects_;  // ownership, creation order
    std::vector<SceneObject*> roots_;                    // scene order
    mutable SceneIndex index_;  // refilled on demand, hence usable from const lookups
    std::vector<Script*> frameScripts_;
    std::vector<Script*> physicsScripts_;
    std::vector<Handle<Script>> awaitingFirstFrame_;
    bool awaitingInOrder_ = true;         // no script joined since the last sort
    std::uint64_t nextScriptSerial_ = 1;  // creation order of scripts
    std::uint64_t nextObjectSerial_ = 1;  // and of objects
    int busy_ = 0;
    std::vector<std::vector<Script*>> batches_;  // open construction batches, innermost last
    std::vector<Handle<SceneObject>> destroyQueue_;
    struct TimedDestroy {
        Handle<SceneObject> object;
        double due;
    };
    std::vector<TimedDestroy> timedDestroys_;
    // Objects that had a script or part removed this frame: the end of the frame visits these,
    // not every object of the scene.
    std::vector<Handle<SceneObject>> componentsRemovedOn_;

    Scheduler scheduler_;
    SceneRegistry scenes_;
    std::string activeScene_;
    std::string requestedScene_;
    bool quitRequested_ = false;
    bool loadRefused_ = false;
    std::vector<std::unique_ptr<FrameModule>> modules_;
};
