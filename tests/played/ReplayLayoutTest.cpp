// A touch replay plays back the same whatever layout the watching run chose: the recording
// carries the layout its touches landed under, from the start and from wherever the settings
// panel changed it, in Level 1 with a thumb on the stick where that layout put it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/registration/GameSetup.hpp"
#include "audio_ui/SettingsPanel.hpp"
#include "platform/Log.hpp"
#include "platform/replay/Replay.hpp"
#include "platform/ui/UiLayout.hpp"
#include "platform/ui/Widgets.hpp"
#include "tests/support/DemoRun.hpp"

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr long kFrames = 260;
// Level 1 frees the animal 1.5 s in; the thumb goes down on the stick after that.
constexpr int kThumbDown = 150;

struct Outcome {
    std::uint64_t hash = 0;
    float ran = 0.0f;
};

/// The shipped game, headless, with the controls where a run's layout options put them.
std::unique_ptr<World> level1(const ControlLayout& chosen) {
    devlog::setStderr(false);
    std::unique_ptr<World> world = buildGame(support::shippedContent(), true);
    if (world == nullptr) throw std::runtime_error("the shipped game does not build");
    UiLayout& layout = *world->module<UiLayout>();
    layout.setControlScale(static_cast<float>(chosen.sizePercent) / 100.0f);
    layout.setLeftHanded(chosen.leftHanded);
    return world;
}

/// Runs Level 1 to kFrames; `beforeFrame` acts before each frame's run.
Outcome run(World& world, const std::function<void(long)>& beforeFrame) {
    EXPECT_TRUE(world.loadSceneNow("Level 1"));
    float startX = 0.0f;
    for (long f = 0; f < kFrames; ++f) {
        if (f == kThumbDown) startX = world.find("Player")->position().x;
        beforeFrame(f);
        world.runFrame(kFrame);
    }
    devlog::setStderr(true);
    return {transformHash(world), world.find("Player")->position().x - startX};
}

/// A thumb put on the stick where the world's layout has it now, then pushed to its right.
std::function<void(long)> thumbOnTheStick(World& world) {
    return [&world](long f) {
        if (f != kThumbDown) return;
        const UiJoystick& stick = *world.findPart<UiJoystick>();
        const UiLayout& layout = *world.module<UiLayout>();
        const Vec2 centre = layout.placed(stick).centre(kDefaultCanvas);
        Input& input = *world.module<Input>();
        input.inject(InputEvent::touch(1, TouchPhase::Began, centre));
        input.inject(InputEvent::touch(1, TouchPhase::Moved,
                                       {centre.x + layout.stickRadius(stick), centre.y}));
    };
}

struct Recording {
    Outcome live;
    std::string text;
};

/// Level 1 played live under `chosen` and recorded; `player` gives the player's part.
Recording recorded(const ControlLayout& chosen,
                   const std::function<std::function<void(long)>(World&)>& player) {
    std::ostringstream text;
    const std::unique_ptr<World> world = level1(chosen);
    world->addModule(std::make_unique<ReplayRecorder>(text, "Level 1"));
    const Outcome live = run(*world, player(*world));
    return {live, text.str()};
}

Replay parsed(const std::string& text) {
    std::string error;
    std::optional<Replay> replay = parseReplay(text, error);
    EXPECT_TRUE(replay.has_value()) << error;
    Replay r = replay.value_or(Replay{});
    r.endFrame = kFrames;
    return r;
}

/// `replay` watched by a run whose options chose `chosen`; `watch` sees each frame start.
Outcome watched(const Replay& replay, const ControlLayout& chosen,
                const std::function<void(long, const UiLayout&)>& watch = {}) {
    const std::unique_ptr<World> world = level1(chosen);
    world->module<Input>()->setSource(std::make_unique<ReplaySource>(replay, world.get()));
    World& w = *world;
    return run(w, [&](long f) {
        if (watch) watch(f, *w.module<UiLayout>());
    });
}

constexpr ControlLayout kChoices[] = {{100, false}, {75, false}, {150, true}, {125, true}};
}  // namespace

TEST(ReplayLayout, ALeftHandedLargeRecordingPlaysTheSameUnderAnyLayout) {
    const Recording rec = recorded({150, true}, thumbOnTheStick);
    EXPECT_GT(rec.live.ran, 1.0f) << "the thumb on the moved stick runs the animal";
    EXPECT_NE(rec.text.find("scene Level 1\n0 layout size 150 left-handed\n"), std::string::npos)
        << "the layout comes first, at frame 0:\n"
        << rec.text;
    const Replay replay = parsed(rec.text);
    for (const ControlLayout& chosen : kChoices) {
        SCOPED_TRACE(layoutLine(0, chosen));
        const Outcome back = watched(replay, chosen);
        EXPECT_EQ(back.hash, rec.live.hash);
        EXPECT_FLOAT_EQ(back.ran, rec.live.ran);
    }
    Replay withoutLayout = replay;
    withoutLayout.layouts.clear();
    EXPECT_NE(watched(withoutLayout, {100, false}).hash, rec.live.hash)
        << "under the default layout the same touches miss the stick";
}

TEST(ReplayLayout, APanelChangeMidRecordingIsWrittenAndReplayedAtItsFrame) {
    constexpr long kChanged = 100;
    const auto swapThenThumb = [](World& world) {
        return [&world, thumb = thumbOnTheStick(world)](long f) {
            if (f == kChanged) {
                auto& panel = *world.find("Settings Panel")->getScript<SettingsPanel>();
                panel.SwapHands();
                panel.Raise("size");
            }
            thumb(f);
        };
    };
    const Recording rec = recorded({100, false}, swapThenThumb);
    EXPECT_GT(rec.live.ran, 1.0f);
    EXPECT_NE(rec.text.find("\n100 layout size 125 left-handed\n"), std::string::npos) << rec.text;
    const Replay replay = parsed(rec.text);
    ASSERT_EQ(replay.layouts.size(), 1u) << "the default start needs no line:\n" << rec.text;
    for (const ControlLayout& chosen : kChoices) {
        SCOPED_TRACE(layoutLine(0, chosen));
        const Outcome back = watched(replay, chosen, [](long f, const UiLayout& layout) {
            if (f != 1 && f != kChanged && f != kChanged + 1) return;
            // What the frame before this one ran under.
            const bool changed = f > kChanged;
            EXPECT_FLOAT_EQ(layout.controlScale(), changed ? 1.25f : 1.0f) << "frame " << f;
            EXPECT_EQ(layout.leftHanded(), changed) << "frame " << f;
        });
        EXPECT_EQ(back.hash, rec.live.hash);
    }
}
