#pragma once
// Small scenes built in code around a real World with physics and input: scenes registered by
// name so scripts can load them, a walker tagged "Player" that tests move into trigger areas,
// and a listener whose "Ping" counts the calls an event list makes.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "platform/Log.hpp"
#include "platform/ProjectSettings.hpp"
#include "tests/support/NameReader.hpp"
#include "tests/support/Recorder.hpp"

namespace flow_rig {

using support::NameReader;

using support::setField;

/// An event list of one entry: Ping on the Recorder of the named object.
inline nlohmann::json pingOf(const std::string& objectName) {
    return nlohmann::json::array(
        {{{"target", objectName}, {"script", "Recorder"}, {"method", "Ping"}}});
}

constexpr int kGround = 8;
constexpr int kPlayer = 9;

inline ProjectSettings settings() {
    ProjectSettings s;
    s.layers[kGround] = "Ground";
    s.layers[kPlayer] = "Player";
    return s;
}

struct Flow {
    ProjectSettings project = settings();
    Journal journal;  // outlives the world: teardown still records
    World world{project.worldOptions()};
    Physics* physics = &world.addModule(std::make_unique<Physics>(project));
    Input* input = &world.addModule(std::make_unique<Input>());
    int sceneChanges = 0;

    Flow() {
        devlog::setStderr(false);
        world.activeSceneChanged.add([this](World*, const SceneChange&) { ++sceneChanges; });
    }
    ~Flow() { devlog::setStderr(true); }

    void addScene(
        const std::string& name, std::function<void(World&)> builder = [](World&) {}) {
        ASSERT_TRUE(world.scenes().add(name, std::move(builder))) << name;
    }
    void frames(int count = 1) { frame(world, count); }
    /// Runs frames until `s` seconds of unscaled time have passed.
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
    void tapKey(const std::string& name) {
        input->inject(InputEvent::key(name, true));
        frames();
        input->inject(InputEvent::key(name, false));
        frames();
    }
    [[nodiscard]] int countNamed(const std::string& name) const {
        int n = 0;
        for (const SceneObject* o : world.allObjects())
            if (o->name() == name && !o->destroyPending()) ++n;
        return n;
    }
};

/// A listener object whose Recorder counts pings.
inline Recorder& addListener(World& world, Journal& journal, const std::string& name) {
    SceneObject& o = world.createObject(name);
    return *addRecorder(o, journal, name);
}

/// A floating body with one box collider, far from every area until a test moves it.
inline SceneObject& addWalker(World& world, const std::string& name, const std::string& tag,
                              Vec2 at = {-20.0f, 0.0f}) {
    SceneObject& o = world.createObject(name);
    o.setTag(tag);
    o.setLayer(kPlayer);
    o.setLocalPosition(at);
    auto* body = o.addPart<Rigidbody>(BodyType::Dynamic);
    body->setGravityScale(0.0f);
    o.addPart<BoxCollider>()->setSize({0.8f, 0.8f});
    return o;
}

/// A trigger area of 2 x 2 units around `at`.
inline SceneObject& addArea(World& world, const std::string& name, Vec2 at = {0.0f, 0.0f}) {
    SceneObject& o = world.createObject(name);
    o.setLocalPosition(at);
    auto* box = o.addPart<BoxCollider>();
    box->setSize({2.0f, 2.0f});
    box->setTrigger(true);
    return o;
}

/// Moves a walker and lets physics see where it is now.
inline void place(Flow& flow, SceneObject& walker, Vec2 at) {
    walker.setPosition({at.x, at.y, 0.0f});
    flow.frames(3);
}

/// Table cases print their name in test output instead of their bytes.
template <class Case>
requires requires(const Case& c) {
    c.name;
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace flow_rig
