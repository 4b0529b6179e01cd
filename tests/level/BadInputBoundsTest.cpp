// Bad level data costs no more than its size: templates placing each other, long lists of
// references that resolve to nothing and many placements are refused or reported in time and
// memory that grow with the file, never with the square of it or faster. The sizes are ones
// the loader once took minutes (or gigabytes) over; the ctest timeout is the bound.
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "platform/level/TemplateLibrary.hpp"
#include "tests/level/LevelFixture.hpp"

namespace {
namespace fs = std::filesystem;

class BadInputBounds : public LevelTest {
  protected:
    void SetUp() override {
        LevelTest::SetUp();
        // A folder of the process's own: CTest runs tests side by side.
        folder = fs::temp_directory_path() / ("tolvaren-bounds-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        library = std::make_unique<TemplateLibrary>(folder, &content->settings());
    }
    void TearDown() override {
        fs::remove_all(folder);
        LevelTest::TearDown();
    }

    void writeTemplate(const std::string& name, const std::string& text) const {
        std::ofstream(folder / (name + ".json")) << text;
    }
    LevelContext context() { return {&content->settings(), library.get(), {}}; }
    std::vector<SceneObject*> build(const std::string& text, FaultList& faults) {
        auto file = LevelFile::parse(text, "bounds.json", faults);
        if (file == nullptr) return {};
        return buildLevel(world, *file, context(), LevelShape::Scene, FaultPolicy::RefuseFaulty,
                          faults);
    }

    fs::path folder;
    std::unique_ptr<TemplateLibrary> library;
};

std::size_t countWith(const FaultList& faults, const std::string& text) {
    return static_cast<std::size_t>(std::count_if(faults.begin(), faults.end(), [&](const auto& f) {
        return f.find(text) != std::string::npos;
    }));
}

/// `count` placements of `name`, or of one object of the scene's own when `name` is empty.
std::string sceneOf(const std::string& name, int count) {
    std::string text = R"({"objects": [)";
    const std::string item = R"({"template": ")" + name + R"("})";
    for (int i = 0; i < count; ++i) text += (i == 0 ? "" : ",") + item;
    return text + "]}";
}
}  // namespace

TEST_F(BadInputBounds, AChainOfTemplatesEachPlacingTheNextTwiceTellsEachFaultOnce) {
    // Link i places link i + 1 twice; the last link is faulty. Told once per placement, its
    // fault would come back 2^23 times at the first link.
    constexpr int kLinks = 24;
    for (int i = 0; i + 1 < kLinks; ++i) {
        const std::string next = R"({"template": "Link)" + std::to_string(i + 1) + R"("})";
        writeTemplate("Link" + std::to_string(i), R"({"objects": [{"name": "Link", "children": [)" +
                                                      next + "," + next + "]}]}");
    }
    writeTemplate("Link" + std::to_string(kLinks - 1),
                  R"({"objects": [{"name": "End", "scripts": [{"kind": "NoSuchKind"}]}]})");

    FaultList faults;
    EXPECT_EQ(library->find("Link0", faults).status, TemplateLibrary::Status::Faulty);
    EXPECT_EQ(countWith(faults, "unknown script kind \"NoSuchKind\""), 1u)
        << ::testing::PrintToString(faults);
    // Besides it, each link's two placements of a faulty template are one fault each.
    EXPECT_EQ(faults.size(), 1u + 2u * (kLinks - 1));
    EXPECT_EQ(countWith(faults,
                        "templates/Link0.json:1: objects[0].children[1].template: "
                        "the template \"Link1\" has faults"),
              1u);

    // A scene placing the chain twice tells its faults once more, not twice.
    FaultList sceneFaults;
    EXPECT_TRUE(build(sceneOf("Link0", 2), sceneFaults).empty());
    EXPECT_EQ(countWith(sceneFaults, "unknown script kind \"NoSuchKind\""), 1u);
    EXPECT_EQ(countWith(sceneFaults, "bounds.json:1: objects[1].template: the template \"Link0\""),
              1u);
    EXPECT_EQ(sceneFaults.size(), faults.size() + 2u);
}

TEST_F(BadInputBounds, ALongListOfNamesThatMatchNothingIsOneFaultEachInLinearTime) {
    constexpr int kNames = 100000;
    std::string text = R"({"objects": [{"name": "Holder",
        "scripts": [{"kind": "EveryField", "fields": {"targets": [)";
    for (int i = 0; i < kNames; ++i)
        text += (i == 0 ? "\"Ghost" : ",\"Ghost") + std::to_string(i) + "\"";
    text += "]}}]}]}";

    FaultList faults;
    EXPECT_TRUE(build(text, faults).empty());
    ASSERT_EQ(faults.size(), static_cast<std::size_t>(kNames));
    EXPECT_EQ(faults.front().rfind("bounds.json:2: objects[0].scripts[0].fields.targets[0]: no "
                                   "object has the id or path \"Ghost0\"",
                                   0),
              0u)
        << faults.front();
    EXPECT_EQ(faults.back().rfind("bounds.json:2: objects[0].scripts[0].fields.targets[99999]: "
                                  "no object has the id or path \"Ghost99999\"",
                                  0),
              0u)
        << faults.back();
}

TEST_F(BadInputBounds, APlacementCountsItsTemplatesObjectsOnce) {
    writeTemplate("Stone", R"({"objects": [{"name": "Stone"}]})");
    struct Case {
        int placements;
        bool refused;
    };
    // Half the bound once counted as the whole of it: each placement was itself and its root.
    const Case cases[] = {{kMaxLevelObjects / 2, false}, {kMaxLevelObjects + 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placements);
        FaultList faults;
        const std::vector<SceneObject*> roots = build(sceneOf("Stone", c.placements), faults);
        if (c.refused) {
            ASSERT_EQ(faults.size(), 1u);
            EXPECT_NE(faults[0].find("more than 100000 objects"), std::string::npos) << faults[0];
            EXPECT_TRUE(roots.empty());
        } else {
            EXPECT_TRUE(faults.empty()) << faults.front();
            EXPECT_EQ(roots.size(), static_cast<std::size_t>(c.placements));
        }
        for (SceneObject* root : roots) world.destroy(*root);
        world.runFrame(1.0f / 60.0f);
    }
}
