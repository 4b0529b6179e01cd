// Cost of the game's physics frame (transform sync, step, write-back, trigger areas, contact
// dispatch, per-step scripts casting rays) against the same work done straight on Box2D: one
// b2World::Step plus the same ray casts. 1,000 dynamic bodies drifting through 200 trigger
// areas; 500 of the bodies carry a script casting one ray per physics step. Prints the ratio
// after the Google Benchmark report.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchSupport.hpp"
#include "platform/World.hpp"
#include "platform/physics/Physics.hpp"

namespace {
constexpr int kBodies = 1000;
// The first 500 bodies created cast the rays, on both sides, so this must not exceed `kBodies`.
constexpr int kCasters = 500;
constexpr int kAreas = 200;
constexpr float kStep = 0.02f;
constexpr float kRayLength = 5.0f;
constexpr float kBodySize = 0.5f;
constexpr float kAreaSize = 3.0f;
// Every run steps the same evolving scene the same number of times, so both sides see the
// same collisions and overlaps: 8 s of game time.
constexpr int kStepsPerRun = 400;

/// Where things start: the same for both sides.
struct Layout {
    std::vector<b2Vec2> bodyAt;
    std::vector<b2Vec2> bodyVelocity;
    std::vector<b2Vec2> areaAt;
    Layout() {
        // A fixed seed gives the same scene on each run of the program, so timings can be compared
        // from one run to the next.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> place(-60.0f, 60.0f);
        std::uniform_real_distribution<float> speed(-3.0f, 3.0f);
        for (int i = 0; i < kBodies; ++i) {
            bodyAt.emplace_back(place(random), place(random));
            bodyVelocity.emplace_back(speed(random), speed(random));
        }
        for (int i = 0; i < kAreas; ++i) areaAt.emplace_back(place(random), place(random));
    }
};
// Built once on first use and then shared, so both sides start from the very same numbers.
const Layout& layout() {
    static const Layout l;
    return l;
}

// ---- the game's side ----------------------------------------------------------------------

class RayCaster : public Script {
  public:
    static constexpr std::string_view kindName = "BenchRayCaster";
    void onPhysicsStep() override {
        // Used without a null check: the script relies on `GameScene` having added the physics
        // module.
        Physics* physics = world().module<Physics>();
        const Vec3 p = object().position();
        if (physics->raycast({p.x, p.y}, {0, -1}, kRayLength, LayerMask::all())) ++hits;
    }
    int hits = 0;
};

// `settings` must stay declared before `world`, because members are initialized in that order and
// the world's options are read from the settings.
struct GameScene {
    ProjectSettings settings;
    World world;
    GameScene() : world(settings.worldOptions()) {
        // Cleared before the physics module is built from these settings, to match the zero
        // gravity of the raw Box2D world.
        settings.gravity = {0, 0};
        world.addModule(std::make_unique<Physics>(settings));
        World::Construction batch(world);
        for (int i = 0; i < kBodies; ++i) {
            SceneObject& o = world.createObject("body");
            o.setPosition({layout().bodyAt[i].x, layout().bodyAt[i].y, 0});
            auto* rb = o.addPart<Rigidbody>(BodyType::Dynamic);
            rb->setVelocity({layout().bodyVelocity[i].x, layout().bodyVelocity[i].y});
            o.addPart<BoxCollider>(Vec2{kBodySize, kBodySize});
            if (i < kCasters) o.addScript<RayCaster>();
        }
        for (int i = 0; i < kAreas; ++i) {
            SceneObject& o = world.createObject("area");
            o.setPosition({layout().areaAt[i].x, layout().areaAt[i].y, 0});
            // The area gets no `Rigidbody`, unlike the drifting bodies; its counterpart on the raw
            // side is a static body with a sensor fixture.
            o.addPart<BoxCollider>(Vec2{kAreaSize, kAreaSize})->setTrigger(true);
        }
    }
};

void gamePhysicsFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration needs a new scene: bodies drift apart as they move, so going on with the
        // old one would time a different set of overlaps. Building and destroying it happen while
        // the clock is paused.
        auto scene = std::make_unique<GameScene>();
        scene->world.runFrame(0.0f);  // first-frame steps out of the way
        state.ResumeTiming();
        // One timed iteration is 400 frames, not one; `main` divides by the same constant to get
        // the cost of a step.
        for (int i = 0; i < kStepsPerRun; ++i) scene->world.runFrame(kStep);
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}

// ---- straight Box2D -------------------------------------------------------------------------

struct RawScene {
    b2World world{{0, 0}};
    std::vector<b2Body*> casters;
    RawScene() {
        b2PolygonShape body;
        body.SetAsBox(kBodySize / 2, kBodySize / 2);
        for (int i = 0; i < kBodies; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = layout().bodyAt[i];
            def.linearVelocity = layout().bodyVelocity[i];
            b2Body* b = world.CreateBody(&def);
            b2FixtureDef fixture;
            fixture.shape = &body;
            fixture.density = 1.0f / (kBodySize * kBodySize);  // the game's default 1 kg
            fixture.friction = 0.4f;                           // and its default friction
            b->CreateFixture(&fixture);
            if (i < kCasters) casters.push_back(b);
        }
        b2PolygonShape area;
        area.SetAsBox(kAreaSize / 2, kAreaSize / 2);
        for (int i = 0; i < kAreas; ++i) {
            b2BodyDef def;
            def.position = layout().areaAt[i];
            b2FixtureDef fixture;
            fixture.shape = &area;
            fixture.isSensor = true;
            world.CreateBody(&def)->CreateFixture(&fixture);
        }
    }
    int step() {
        int hits = 0;
        for (b2Body* b : casters) {
            bench::ClosestHit ray;
            const b2Vec2 p = b->GetPosition();
            world.RayCast(&ray, p, p + b2Vec2(0, -kRayLength));
            hits += ray.hit ? 1 : 0;
        }
        world.Step(kStep, 8, 3);
        return hits;
    }
};

void rawBox2DStep(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<RawScene>();
        state.ResumeTiming();
        int hits = 0;
        for (int i = 0; i < kStepsPerRun; ++i) hits += scene->step();
        // Uses the count, so that the compiler cannot discard the ray casts as work without a
        // result.
        benchmark::DoNotOptimize(hits);
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}

// Repeated, and the fastest repetition kept: other processes on the machine only ever add time.
BENCHMARK(gamePhysicsFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(rawBox2DStep)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> msPerRun;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // With repetitions the library also reports aggregates such as mean and standard
            // deviation. A standard deviation is usually far smaller than any real time and would
            // win the minimum below.
            if (r.run_type != Run::RT_Iteration) continue;
            const std::string& name = r.run_name.function_name;
            const double ms = r.GetAdjustedRealTime();
            // `contains` has to come first: `msPerRun[name]` would insert 0 for a new name, and no
            // time is below that. Repetitions of 42, 40 and 45 ms leave 40.
            if (!msPerRun.contains(name) || ms < msPerRun[name]) msPerRun[name] = ms;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double game = reporter.msPerRun["gamePhysicsFrame"];
    const double raw = reporter.msPerRun["rawBox2DStep"];
    // A benchmark left out by a command-line filter reads as 0 here, and a ratio needs both, so
    // nothing is printed then.
    if (game > 0 && raw > 0) {
        // Times are in milliseconds because both benchmarks are registered with that unit. A
        // fastest run of 40 ms over 400 steps prints as 0.100 ms per step.
        std::printf("\nfastest repetition, per physics step: game %.3f ms, raw Box2D %.3f ms\n",
                    game / kStepsPerRun, raw / kStepsPerRun);
        std::printf("ratio game / raw = %.2f (goal <= 1.3)\n", game / raw);
    }
    return 0;
}
