#pragma once
// One shipped scene loaded into the real game, headless and with fixed frames, for tests that
// set the animal somewhere and watch what the level does with it. Input comes from replay
// lines written in the test, or from nobody (an idle animal).

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/registration/GameSetup.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/level/ProjectLoader.hpp"
#include "platform/level/TemplateLibrary.hpp"
#include "platform/replay/Replay.hpp"
#include "tests/support/DemoRun.hpp"

namespace support {
constexpr float kFrame = 1.0f / 60.0f;

/// Level 3 opens on a drum note: these replay lines close it at once, and the animal is up and
/// free `kLevel3Released` seconds in.
inline constexpr const char* kLevel3NoteClosed = "112 key E down\n114 key E up\n";
inline constexpr float kLevel3Released = 4.5f;

/// A scene's name as a test's name: its letters and digits ("Level 3 · the chief" makes
/// "Level3thechief").
inline std::string testName(const std::string& scene) {
    std::string name;
    for (const char c : scene)
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

class ShippedLevel {
  public:
    /// Loads `scene`; `replayLines` (one event a line, as in a replay file) feed its input.
    explicit ShippedLevel(const std::string& scene, const std::string& replayLines = "") {
        devlog::setStderr(false);
        world_ = buildGame(shippedContent(), true);
        if (world_ == nullptr) throw std::runtime_error("the shipped game does not build");
        std::string error;
        auto replay = parseReplay("tolvaren replay 1\n" + replayLines, error);
        EXPECT_TRUE(replay.has_value()) << error;
        if (replay) world_->module<Input>()->setSource(std::make_unique<ReplaySource>(*replay));
        world_->activeSceneChanged.add(
            [this](World*, const SceneChange& c) { scenes_.push_back(c.current); });
        EXPECT_TRUE(world_->loadSceneNow(scene)) << scene;
    }
    ~ShippedLevel() { devlog::setStderr(true); }
    ShippedLevel(const ShippedLevel&) = delete;
    ShippedLevel& operator=(const ShippedLevel&) = delete;

    [[nodiscard]] World& world() const { return *world_; }
    /// The named object; a missing one fails the test.
    [[nodiscard]] SceneObject& object(const std::string& name) const {
        SceneObject* o = world_->find(name);
        if (o == nullptr) throw std::runtime_error("no object named " + name);
        return *o;
    }
    template <class T>
    [[nodiscard]] T& script(const std::string& objectName) const {
        T* s = object(objectName).getScript<T>();
        if (s == nullptr) throw std::runtime_error(objectName + " has no such script");
        return *s;
    }
    /// The objects carrying a script of kind T, in creation order: a level's enemies found by
    /// what they do, wherever the level puts them and whatever it names them.
    template <class T>
    [[nodiscard]] std::vector<Handle<SceneObject>> objectsWith() const {
        std::vector<Handle<SceneObject>> found;
        for (SceneObject* o : world_->allObjects())
            if (o->getScript<T>() != nullptr) found.emplace_back(o);
        return found;
    }
    [[nodiscard]] const std::vector<std::string>& scenes() const { return scenes_; }

    void frames(int count = 1) {
        for (int i = 0; i < count; ++i) world_->runFrame(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
    /// Runs frames until `done` holds, at most `maxSeconds` of frames; false if it never did.
    bool framesUntil(const std::function<bool()>& done, float maxSeconds) {
        const int limit = static_cast<int>(maxSeconds * 60.0f);
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames();
        }
        return done();
    }
    /// A copy of the shipped template `name` at `at`; a missing or faulty one fails the test.
    SceneObject& placeTemplate(const std::string& name, Vec3 at) {
        const std::filesystem::path content(shippedContent());
        FaultList faults;
        const ProjectSettings project = loadProjectSettings(content / "project.json", faults);
        TemplateLibrary templates(content / "templates", &project);
        const TemplateLibrary::Lookup found = templates.find(name, faults);
        for (const std::string& f : faults) ADD_FAILURE() << f;
        if (!found.found) throw std::runtime_error("no template " + name);
        SceneObject* made = found.found->instantiate(*world_, at, 0.0f);
        if (made == nullptr) throw std::runtime_error("template " + name + " refused");
        return *made;
    }
    /// Moves an object (its body with it) to `at`, keeping its depth.
    void place(const std::string& name, Vec2 at) {
        SceneObject& o = object(name);
        o.setPosition({at.x, at.y, o.position().z});
    }

  private:
    std::unique_ptr<World> world_;
    std::vector<std::string> scenes_;
};
}  // namespace support
