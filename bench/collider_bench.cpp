// What a level's colliders cost as their number grows, to set the bound on colliders per file
// from a measurement: 1,000, 10,000 and 50,000 colliders spread over a level, none touching
// another, as a long level has them: static boxes and circles (ground, rocks), dynamic boxes and
// circles (crates, logs) drifting slowly, trigger areas standing still and trigger areas carried
// by kinematic bodies walking to and fro (hunters). For each size: the game's physics step
// (transform sync, Box2D step, write-back, trigger areas) and the same bodies on Box2D alone,
// and the heap each takes. Prints a table after the Google Benchmark report.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.hpp"
#include "platform/World.hpp"
#include "platform/physics/Physics.hpp"

namespace {
const int kSizes[] = {1000, 10000, 20000, 50000};
constexpr float kStep = 0.02f;
// Colliders stand on a grid this far apart (metres), 1 m across: 2 m of air between
// neighbours, more than a run's drift, so nothing ever touches.
constexpr float kSpacing = 3.0f;
constexpr int kColumns = 250;
constexpr float kSize = 1.0f;
constexpr float kDrift = 0.1f;  // m/s: slow enough to stay in its cell for the whole run
constexpr float kWalk = 0.2f;   // m/s of the walking trigger areas, turning every 100 steps
constexpr int kStepsPerRepetition = 100;

enum class Kind { StaticBox, StaticCircle, DynamicBox, DynamicCircle, Area, WalkingArea };
constexpr int kKinds = 6;

Kind kindOf(int i) {
    return static_cast<Kind>(i % kKinds);
}
b2Vec2 placeOf(int i) {
    return {kSpacing * static_cast<float>(i % kColumns),
            kSpacing * static_cast<float>(i / kColumns)};
}

/// Bytes of heap in use now.
double heapBytes() {
    return static_cast<double>(mallinfo2().uordblks);
}

// ---- the game's side ----------------------------------------------------------------------

struct GameLevel {
    ProjectSettings settings;
    World world;
    std::vector<Rigidbody*> walkers;
    int steps = 0;
    explicit GameLevel(int colliders) : world(settings.worldOptions()) {
        settings.gravity = {0, 0};
        world.addModule(std::make_unique<Physics>(settings));
        World::Construction batch(world);
        for (int i = 0; i < colliders; ++i) add(i);
    }
    void add(int i) {
        SceneObject& o = world.createObject("collider");
        o.setPosition({placeOf(i).x, placeOf(i).y, 0});
        const Kind kind = kindOf(i);
        if (kind == Kind::DynamicBox || kind == Kind::DynamicCircle)
            o.addPart<Rigidbody>(BodyType::Dynamic)->setVelocity({kDrift, kDrift});
        if (kind == Kind::WalkingArea) {
            walkers.push_back(o.addPart<Rigidbody>(BodyType::Kinematic));
            walkers.back()->setVelocity({kWalk, 0});
        }
        const bool round = kind == Kind::StaticCircle || kind == Kind::DynamicCircle;
        Collider* c = round ? static_cast<Collider*>(o.addPart<CircleCollider>(kSize / 2))
                            : o.addPart<BoxCollider>(Vec2{kSize, kSize});
        c->setTrigger(kind == Kind::Area || kind == Kind::WalkingArea);
    }
    void step() {
        if (++steps % kStepsPerRepetition == 0)
            for (Rigidbody* rb : walkers) rb->setVelocity({-rb->velocity().x, 0});
        world.runFrame(kStep);
    }
};

// ---- straight Box2D -------------------------------------------------------------------------

struct RawLevel {
    b2World world{{0, 0}};
    std::vector<b2Body*> walkers;
    int steps = 0;
    explicit RawLevel(int colliders) {
        for (int i = 0; i < colliders; ++i) add(i);
    }
    void add(int i) {
        const Kind kind = kindOf(i);
        b2BodyDef def;
        def.position = placeOf(i);
        if (kind == Kind::DynamicBox || kind == Kind::DynamicCircle) {
            def.type = b2_dynamicBody;
            def.linearVelocity = {kDrift, kDrift};
        } else if (kind == Kind::WalkingArea) {
            def.type = b2_kinematicBody;
            def.linearVelocity = {kWalk, 0};
        }
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(kSize / 2, kSize / 2);
        b2CircleShape circle;
        circle.m_radius = kSize / 2;
        b2FixtureDef fixture;
        const bool round = kind == Kind::StaticCircle || kind == Kind::DynamicCircle;
        fixture.shape = round ? static_cast<b2Shape*>(&circle) : &box;
        fixture.density = 1.0f;
        fixture.isSensor = kind == Kind::Area || kind == Kind::WalkingArea;
        body->CreateFixture(&fixture);
        if (kind == Kind::WalkingArea) walkers.push_back(body);
    }
    void step() {
        if (++steps % kStepsPerRepetition == 0)
            for (b2Body* b : walkers) b->SetLinearVelocity({-b->GetLinearVelocity().x, 0});
        world.Step(kStep, 8, 3);
    }
};

// One level of each size and side, built once (outside the timing) and stepped on through the
// repetitions; the heap it took is remembered for the table.
std::map<std::string, double> heapOf;

template <class Level>
Level& levelOf(const std::string& name, int colliders) {
    static std::map<int, std::unique_ptr<Level>> levels;
    auto& level = levels[colliders];
    if (!level) {
        const double before = heapBytes();
        level = std::make_unique<Level>(colliders);
        level->step();  // the game's first-frame work out of the way
        heapOf[name] = heapBytes() - before;
    }
    return *level;
}

template <class Level>
void stepLevel(benchmark::State& state, const std::string& name) {
    Level& level = levelOf<Level>(name, static_cast<int>(state.range(0)));
    for (auto _ : state) level.step();
}

void gamePhysicsStep(benchmark::State& state) {
    stepLevel<GameLevel>(state, "game/" + std::to_string(state.range(0)));
}
void rawBox2DStep(benchmark::State& state) {
    stepLevel<RawLevel>(state, "raw/" + std::to_string(state.range(0)));
}

void sizes(benchmark::internal::Benchmark* b) {
    for (const int n : kSizes) b->Arg(n);
}
BENCHMARK(gamePhysicsStep)
    ->Apply(sizes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kStepsPerRepetition)
    ->Repetitions(5);
BENCHMARK(rawBox2DStep)
    ->Apply(sizes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kStepsPerRepetition)
    ->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nnon-overlapping colliders, median CPU time per physics step of %.0f ms:\n",
                kStep * 1000);
    std::printf("%10s %12s %12s %7s %14s %14s\n", "colliders", "game ms", "raw ms", "ratio",
                "game heap MiB", "raw heap MiB");
    for (const int n : kSizes) {
        const std::string size = std::to_string(n);
        const double game = reporter.medianCpu["gamePhysicsStep/" + size];
        const double raw = reporter.medianCpu["rawBox2DStep/" + size];
        if (game <= 0 || raw <= 0) continue;
        std::printf("%10d %12.3f %12.3f %7.2f %14.1f %14.1f\n", n, game, raw, game / raw,
                    heapOf["game/" + size] / (1024 * 1024), heapOf["raw/" + size] / (1024 * 1024));
    }
    return 0;
}
