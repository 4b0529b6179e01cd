/*
 * Checks a sound button whose Mute script takes its state from the master volume on the first
 * frame and flips it with each Change. After either step the volume, the icon picture and the
 * background colour must agree. SoundButton registers the same button for two scenes, and the
 * muted state is carried between them by the master volume, which outlasts the buttons. A test
 * calls start before it uses the accessors, because they follow the objects they find without a
 * null check.
 */
#include <gtest/gtest.h>

#include "tests/musicui/Stage.hpp"

using namespace musicui;

namespace {
const Rgba kRed{0.9f, 0.1f, 0.1f, 1.0f};
const Rgba kGrey{0.5f, 0.5f, 0.5f, 1.0f};
const std::string kMutePicture = "art/ui.json#4";
const std::string kUnmutePicture = "art/ui.json#5";

/// A sound button: icon and background images, and the Mute script wired to them.
Mute* addButton(World& world) {
    // Keeps the script's creation steps back until its references, pictures and colours are set.
    World::Construction batch(world);
    SceneObject& button = world.createObject("Sound Button");
    button.addPart<UiImage>();
    SceneObject& icon = world.createObject("Sound Icon", &button);
    icon.addPart<UiImage>();
    auto* mute = button.addScript<Mute>();
    setField(*mute, "image", "Sound Icon");
    // The background is the image on the script's own object, while the icon sits on a child
    // object.
    setField(*mute, "background", "Sound Button");
    setField(*mute, "mute", kMutePicture);
    setField(*mute, "unmute", kUnmutePicture);
    // The array order is r, g, b, a, the same for both colours.
    setField(*mute, "red", nlohmann::json::array({kRed.r, kRed.g, kRed.b, kRed.a}));
    setField(*mute, "grey", nlohmann::json::array({kGrey.r, kGrey.g, kGrey.b, kGrey.a}));
    return mute;
}

struct SoundButton : Stage {
    SoundButton() {
        extras["MainMenu"] = [](World& w) { addButton(w); };
        extras["Level 1"] = [](World& w) { addButton(w); };
    }
    void start(const std::string& scene = "MainMenu") {
        // A fatal failure leaves only this function, so the calling test would still go on to its
        // next line.
        ASSERT_TRUE(world.loadSceneNow(scene));
        frames();
    }
    [[nodiscard]] Mute* mute() const { return world.find("Sound Button")->getScript<Mute>(); }
    // The reference points into the icon's image, so call this again after a scene load instead of
    // keeping the result.
    [[nodiscard]] const std::string& icon() const {
        return world.find("Sound Icon")->getPart<UiImage>()->picture;
    }
    [[nodiscard]] Rgba background() const {
        return world.find("Sound Button")->getPart<UiImage>()->color;
    }
};

void expectColour(Rgba actual, Rgba expected) {
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}
}  // namespace

// The first frame reads the master volume: exactly 0 is sound off, anything else sound on.
struct StartCase {
    const char* name;
    float volumeBefore;
    bool muted;
    // Ends up as 0 or 1 and nothing between: a start at 0.5 counts as sound on and is raised to
    // full.
    float volumeAfter;
};

class MuteStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(MuteStart, ShowsTheStateTheMasterVolumeHolds) {
    SoundButton stage;
    // Has to come before start, whose first frame is when the script reads the volume.
    stage.audio->setMasterVolume(GetParam().volumeBefore);
    stage.start();
    EXPECT_EQ(stage.mute()->getIsMuted(), GetParam().muted);
    EXPECT_EQ(stage.icon(), GetParam().muted ? kMutePicture : kUnmutePicture);
    expectColour(stage.background(), GetParam().muted ? kRed : kGrey);
    EXPECT_FLOAT_EQ(stage.audio->masterVolume(), GetParam().volumeAfter);
}

// The 0.001 case pins the comparison with exactly 0: a script that took very low volumes for
// silence would fail it.
INSTANTIATE_TEST_SUITE_P(Volumes, MuteStart,
                         ::testing::Values(StartCase{"Silent", 0.0f, true, 0.0f},
                                           StartCase{"Full", 1.0f, false, 1.0f},
                                           StartCase{"HalfBecomesFull", 0.5f, false, 1.0f},
                                           StartCase{"BarelyOnBecomesFull", 0.001f, false, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mute, ChangeTurnsTheSoundOffAndOnAgain) {
    SoundButton stage;
    stage.start();
    // No volume is set in this test. The stage begins with the sound on, so the first change
    // mutes.
    stage.mute()->Change();
    EXPECT_TRUE(stage.mute()->getIsMuted());
    EXPECT_FLOAT_EQ(stage.audio->masterVolume(), 0.0f);
    EXPECT_EQ(stage.icon(), kMutePicture);
    expectColour(stage.background(), kRed);
    stage.mute()->Change();
    EXPECT_FALSE(stage.mute()->getIsMuted());
    EXPECT_FLOAT_EQ(stage.audio->masterVolume(), 1.0f);
    EXPECT_EQ(stage.icon(), kUnmutePicture);
    expectColour(stage.background(), kGrey);
}

TEST(Mute, TheButtonCallsChangeByName) {
    SoundButton stage;
    stage.start();
    // The string must match the name under which the script offers the method, which the compiler
    // cannot check.
    ASSERT_TRUE(stage.mute()->callMethod("Change"));
    EXPECT_FLOAT_EQ(stage.audio->masterVolume(), 0.0f);
}

TEST(Mute, MutedInOneSceneTheNextScenesButtonStartsMuted) {
    SoundButton stage;
    stage.start();
    stage.mute()->Change();
    stage.load("Level 1");
    // mute() now finds the button built for "Level 1". It was never pressed, so it can only be
    // muted because it read a volume of 0 on its first frame.
    EXPECT_TRUE(stage.mute()->getIsMuted());
    EXPECT_EQ(stage.icon(), kMutePicture);
    expectColour(stage.background(), kRed);
    EXPECT_FLOAT_EQ(stage.audio->masterVolume(), 0.0f);
}

TEST(Mute, WithoutItsImagesTheButtonStillSwitchesTheSound) {
    Stage stage;
    stage.extras["MainMenu"] = [](World& w) {
        World::Construction batch(w);
        w.createObject("Bare Button").addScript<Mute>();
    };
    ASSERT_TRUE(stage.world.loadSceneNow("MainMenu"));
    stage.frames();
    // Neither image reference is set, so Change must pass over the picture and the colour and
    // still set the volume.
    stage.world.find("Bare Button")->getScript<Mute>()->Change();
    EXPECT_FLOAT_EQ(stage.audio->masterVolume(), 0.0f);
}

TEST(Mute, APictureOutsideTheContentFolderIsRefused) {
    Stage stage;
    World::Construction batch(stage.world);
    auto* mute = stage.world.createObject("Button").addScript<Mute>();
    NameReader reader(stage.world);
    // Reads the field through the script's own field description, so that the reader's list of
    // faults can be looked at afterwards.
    mute->kind().field("mute")->read(*mute, "../secret.png", reader);
    ASSERT_EQ(reader.faults.size(), 1u);
    // The ".." would lead out of the content folder. The one fault must quote it, and the field
    // must stay empty instead of taking the path.
    EXPECT_NE(reader.faults.front().find(".."), std::string::npos);
    EXPECT_TRUE(mute->mute.path.empty());
}
