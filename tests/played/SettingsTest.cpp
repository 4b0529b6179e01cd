// The settings in the shipped game: the panel opened from the menu and from the pause panel,
// driven by taps; the layout it sets scales, fades and mirrors the touch controls; the volumes
// reach the music apart from the effects; and a notched screen's safe area moves the interface
// anchored to its edges while shades still cover the whole screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/audio/Audio.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/UiLayout.hpp"
#include "platform/ui/Widgets.hpp"
#include "tests/support/ShippedLevel.hpp"

namespace {
using support::ShippedLevel;

// Canvas points of the shipped panel (1920 x 1080, y up): the menu's Settings button, the
// pause panel's, the Back button, and the rows' step buttons.
constexpr const char* kMenuSettings = "200 960";
constexpr const char* kPauseSettings = "960 410";
constexpr const char* kBack = "170 960";

/// Replay lines of a tap at `point` in `frame` (up two frames later).
std::string tap(int frame, const std::string& point) {
    // The frame also serves as the touch's id, so taps in different frames are separate touches.
    // tap(30, "200 960") gives "30 touch 30 began 200 960" and "32 touch 30 ended 200 960"; two
    // taps given the same frame would share one id.
    return std::to_string(frame) + " touch " + std::to_string(frame) + " began " + point + "\n" +
           std::to_string(frame + 2) + " touch " + std::to_string(frame) + " ended " + point + "\n";
}

/// A row's "+" (raise) or "-" (lower) button at the row's height share of the canvas.
std::string stepButton(float rowHeight, bool raise) {
    // The height is cut to a whole canvas unit: 0.44 of 1080 is 475.2, so raising on that row taps
    // "1420 475".
    return std::to_string(raise ? 1420 : 1000) + " " +
           std::to_string(static_cast<int>(rowHeight * 1080.0f));
}

// The level comes in const but the layout comes out changeable, so the same helper serves checks
// and tests that set the layout. The reference belongs to the level's world and must not outlive
// it.
UiLayout& layoutOf(const ShippedLevel& level) {
    return *level.world().module<UiLayout>();
}

Audio& audioOf(const ShippedLevel& level) {
    return *level.world().module<Audio>();
}

// Returns the widget's own string, not a copy, so use it while the level lives and ask again after
// running more frames.
const std::string& shownText(const ShippedLevel& level, const std::string& name) {
    return level.object(name).getPart<UiText>()->text;
}

// One run of the panel: its taps are fixed before the first frame, and its check runs once they
// have all been played.
struct PanelCase {
    const char* name;
    /// The taps after the panel opened.
    std::string taps;
    std::function<void(const ShippedLevel&)> expect;
};

// The menu's Settings button is tapped at frame 30 and the points follow at 60, 70, 80 and so on.
// A tap is up after two frames, so the ten between starts keep neighbouring taps from overlapping.
std::string openedThen(const std::vector<std::string>& points) {
    std::string lines = tap(30, kMenuSettings);
    int frame = 60;
    for (const std::string& p : points) {
        lines += tap(frame, p);
        frame += 10;
    }
    return lines;
}

class SettingsPanelTaps : public ::testing::TestWithParam<PanelCase> {};
}  // namespace

TEST_P(SettingsPanelTaps, EachRowStepsItsSettingAndShowsIt) {
    // The replay lines go in with the constructor because their frame numbers count from the start
    // of the run. The longest case, three taps, lifts its last touch at frame 82, well inside the
    // 150 frames run here.
    ShippedLevel menu("MainMenu", GetParam().taps);
    menu.frames(150);
    // Fatal, since the values checked below would say nothing about the rows if the panel had not
    // opened.
    ASSERT_TRUE(menu.object("Settings Panel").activeInScene());
    EXPECT_FALSE(menu.object("Front Page").activeInScene());
    GetParam().expect(menu);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SettingsPanelTaps,
    ::testing::Values(
        PanelCase{"MusicDownTwice",
                  openedThen({stepButton(0.70f, false), stepButton(0.70f, false)}),
                  [](const ShippedLevel& m) {
                      // Two taps from full volume leave 0.8, a step of 0.1. The effects are
                      // checked too, so a row that moved both groups would fail.
                      EXPECT_FLOAT_EQ(audioOf(m).groupVolume(SoundGroup::Music), 0.8f);
                      EXPECT_FLOAT_EQ(audioOf(m).groupVolume(SoundGroup::Effects), 1.0f);
                      EXPECT_EQ(shownText(m, "Music Value"), "80 %");
                  }},
        PanelCase{"EffectsDownThenUpPastTheTop",
                  openedThen({stepButton(0.57f, false), stepButton(0.57f, true),
                              stepButton(0.57f, true)}),
                  [](const ShippedLevel& m) {
                      // One tap down gives 0.9 and the next brings back 1.0; the third must leave
                      // it there instead of going on to 1.1.
                      EXPECT_FLOAT_EQ(audioOf(m).groupVolume(SoundGroup::Effects), 1.0f);
                      EXPECT_EQ(shownText(m, "Effects Value"), "100 %");
                  }},
        PanelCase{
            "SizeUpToTheLargest",
            openedThen({stepButton(0.44f, true), stepButton(0.44f, true), stepButton(0.44f, true)}),
            [](const ShippedLevel& m) {
                // One raise gives 1.25, as the pause panel's test below shows, so three such steps
                // would reach 1.75 if the largest size did not hold them.
                EXPECT_FLOAT_EQ(layoutOf(m).controlScale(), UiLayout::kLargestControls);
                EXPECT_EQ(shownText(m, "Size Value"), "150 %");
            }},
        PanelCase{"SizeDownToTheSmallest",
                  openedThen({stepButton(0.44f, false), stepButton(0.44f, false)}),
                  [](const ShippedLevel& m) {
                      // With steps of 0.25 the first tap already reaches 0.75, and the second must
                      // leave it there.
                      EXPECT_FLOAT_EQ(layoutOf(m).controlScale(), UiLayout::kSmallestControls);
                      EXPECT_EQ(shownText(m, "Size Value"), "75 %");
                  }},
        PanelCase{"OpacityDown", openedThen({stepButton(0.31f, false), stepButton(0.31f, false)}),
                  [](const ShippedLevel& m) {
                      EXPECT_FLOAT_EQ(layoutOf(m).controlOpacity(), 0.6f);
                      EXPECT_EQ(shownText(m, "Opacity Value"), "60 %");
                  }},
        PanelCase{"SidesSwapped", openedThen({"1210 194"}),
                  [](const ShippedLevel& m) {
                      // This row has one button, halfway between the other rows' 1000 and 1420. It
                      // swaps sides, so a single tap ending at "Left" also means the run began
                      // right-handed.
                      EXPECT_TRUE(layoutOf(m).leftHanded());
                      EXPECT_EQ(shownText(m, "Hand Value"), "Left");
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsPanel, BackOnTheMenuReturnsToTheFrontPageAndTheSettingsHold) {
    // The swap is tapped at frame 60 and Back at 70, so both are over by frame 72 of the 120.
    ShippedLevel menu("MainMenu", openedThen({"1210 194", kBack}));
    menu.frames(120);
    EXPECT_FALSE(menu.object("Settings Panel").activeInScene());
    EXPECT_TRUE(menu.object("Front Page").activeInScene());
    EXPECT_TRUE(layoutOf(menu).leftHanded());
    // Into the first level: the layout and volumes are the run's, not the scene's.
    ASSERT_TRUE(menu.world().loadScene("Level 1"));
    // Lets the requested load happen before the layout is read again from the world; a scene that
    // brought its own layout would show up here.
    menu.frames(2);
    EXPECT_TRUE(layoutOf(menu).leftHanded());
}

TEST(SettingsPanel, KeysWalkThePanelAndReturnPressesTheHighlightedButton) {
    // Open it by tap, then Down twice to the effects' "-" and Return.
    ShippedLevel menu("MainMenu", tap(30, kMenuSettings) +
                                      "60 key Down down\n61 key Down up\n"
                                      "70 key Down down\n71 key Down up\n"
                                      "80 key Return down\n81 key Return up\n");
    // Keys are released a frame after they go down and the presses are ten frames apart, so they
    // count as separate steps. Return on another row, or on the effects' "+" at full volume, would
    // leave the effects at 1.0.
    menu.frames(100);
    EXPECT_FLOAT_EQ(audioOf(menu).groupVolume(SoundGroup::Effects), 0.9f);
}

TEST(SettingsPanel, ThePausePanelOpensItAndBackReturnsToThePause) {
    // The script runs in order: Escape pauses at frame 200, Settings is tapped at 220, the size is
    // raised at 260 and Back is tapped at 300.
    ShippedLevel level("Level 1", "200 key Escape down\n201 key Escape up\n" +
                                      tap(220, kPauseSettings) + tap(260, stepButton(0.44f, true)) +
                                      tap(300, kBack));
    // Stops between the Settings tap, up at 222, and the size tap at 260, to look at the panel
    // while it is open.
    level.frames(240);
    EXPECT_TRUE(level.object("Settings Panel").activeInScene());
    EXPECT_FALSE(level.object("Pause Panel").activeInScene());
    // The game must stay paused behind the settings. The taps still to come therefore have to work
    // while game time stands still.
    EXPECT_FLOAT_EQ(level.world().timeScale(), 0.0f);
    // Runs on to frame 320, past the release of Back at 302.
    level.frames(80);
    EXPECT_FLOAT_EQ(layoutOf(level).controlScale(), 1.25f);
    EXPECT_FALSE(level.object("Settings Panel").activeInScene());
    EXPECT_TRUE(level.object("Pause Panel").activeInScene());
}

TEST(ControlLayout, LeftHandedLargerFainterControlsAreMirroredScaledAndFaded) {
    ShippedLevel level("Level 1");
    level.frames(2);
    UiLayout& layout = layoutOf(level);
    const UiJoystick& stick = *level.object("Joystick").getPart<UiJoystick>();
    const UiButton& bite = *level.object("Bite Button").getPart<UiButton>();
    const UiButton& sound = *level.object("Sound Button").getPart<UiButton>();
    const Vec2 canvas = kDefaultCanvas;
    // Taken before the layout changes, as the baseline for the mirrored and scaled places below.
    const UiRect stickBefore = layout.placed(stick);
    const UiRect soundBefore = layout.placed(sound);

    layout.setLeftHanded(true);
    layout.setControlScale(1.5f);
    layout.setControlOpacity(0.6f);
    const UiRect stickAfter = layout.placed(stick);
    const UiRect biteAfter = layout.placed(bite);
    // The scaled distance from the left edge becomes the distance from the right one: a centre at
    // x 200 would go to 1920 - 300 = 1620. The height is scaled from the bottom edge but not
    // mirrored.
    EXPECT_FLOAT_EQ(stickAfter.centre(canvas).x, canvas.x - 1.5f * (stickBefore.centre(canvas).x));
    EXPECT_FLOAT_EQ(stickAfter.centre(canvas).y, 1.5f * stickBefore.centre(canvas).y);
    // The widget's own rect still holds the unscaled size after the change; the layout applies the
    // scale when it places the widget. Writing the scale into the rect as well would apply it
    // twice.
    EXPECT_FLOAT_EQ(stickAfter.size.x, 1.5f * stick.rect.size.x);
    EXPECT_LT(biteAfter.centre(canvas).x, canvas.x / 2) << "the buttons' column moves left";
    EXPECT_FLOAT_EQ(layout.faded(bite, bite.color).a, 0.6f * bite.color.a);
    // The stick's reach must grow with its picture, or a thumb at the drawn edge would no longer
    // match a full push.
    EXPECT_FLOAT_EQ(layout.stickRadius(stick), 1.5f * stick.radius);
    // The sound button is no hand control: it keeps its corner, size and colour.
    EXPECT_FLOAT_EQ(layout.placed(sound).centre(canvas).x, soundBefore.centre(canvas).x);
    EXPECT_FLOAT_EQ(layout.placed(sound).size.x, sound.rect.size.x);
    EXPECT_FLOAT_EQ(layout.faded(sound, sound.color).a, sound.color.a);
}

TEST(ControlLayout, LeftHandedTheStickAtTheRightRunsTheAnimal) {
    // A thumb held at the bottom right, pushed right of the stick's centre once the animal is
    // free (Level 1 releases it 1.5 s in).
    const std::string push = "150 touch 1 began 1785 202\n160 touch 1 moved 1880 202\n";
    // Both hands get the very same touches, so the right-handed round proves that the run comes
    // from the mirrored stick and not from a touch just anywhere on the right.
    for (const bool leftHanded : {false, true}) {
        SCOPED_TRACE(leftHanded ? "left-handed" : "right-handed");
        ShippedLevel level("Level 1", push);
        layoutOf(level).setLeftHanded(leftHanded);
        // Frame 140 is after the release at 1.5 s (frame 90) and before the thumb lands at 150, so
        // the start is measured with the animal free but not yet pushed. The next 80 frames hold
        // 60 of the push.
        level.frames(140);
        const float startX = level.object("Player").position().x;
        level.frames(80);
        const float ran = level.object("Player").position().x - startX;
        if (leftHanded)
            EXPECT_GT(ran, 1.0f) << "the stick answers on the right";
        else
            EXPECT_LT(ran, 0.2f) << "the right side has no stick";
    }
}

TEST(SafeArea, AnchoredWidgetsKeepInsideItAndShadesStillCoverTheScreen) {
    ShippedLevel level("Level 1");
    level.frames(2);
    UiLayout& layout = layoutOf(level);
    // Four different insets, so that taking one edge for another changes the result.
    const SafeArea notch{90.0f, 40.0f, 20.0f, 30.0f};
    const Vec2 canvas = kDefaultCanvas;
    struct Case {
        const char* widget;
        // How far the widget's centre should shift, in canvas units, positive to the right and up.
        Vec2 moved;
    };
    // A point at share s of the height moves from s * H to bottom + s * (H - top - bottom), a
    // shift of bottom * (1 - s) - top * s. That gives the 0.32 and 0.68 of "Paused"; across, its
    // share is one half.
    const Case cases[] = {
        {"Joystick", {notch.left, notch.bottom}},       // bottom left
        {"Bite Button", {-notch.right, notch.bottom}},  // bottom right
        {"Sound Button", {-notch.right, -notch.top}},   // top right
        {"Paused",
         {(notch.left - notch.right) / 2, notch.bottom * 0.32f - notch.top * 0.68f}},  // 0.68 up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widget);
        const UiWidget& w = *level.object(c.widget).getPart<UiWidget>();
        // The round before left the notch set, so it is cleared before the starting place is
        // measured.
        layout.setSafeArea({});
        const Vec2 before = layout.placed(w).centre(canvas);
        layout.setSafeArea(notch);
        const Vec2 after = layout.placed(w).centre(canvas);
        EXPECT_NEAR(after.x - before.x, c.moved.x, 1e-3f);
        EXPECT_NEAR(after.y - before.y, c.moved.y, 1e-3f);
    }
    // The notch from the last round is still in force here, and the shade must fill the canvas all
    // the same.
    const UiWidget& shade = *level.object("Pause Panel").getPart<UiWidget>();
    EXPECT_FLOAT_EQ(layout.placed(shade).centre(canvas).x, canvas.x / 2);
    EXPECT_FLOAT_EQ(layout.placed(shade).sizeIn(canvas).x, canvas.x);
    // Insets that are negative or not a number must leave no inset at all, not the earlier notch.
    // A NaN that was kept would also fail the comparison, since it equals nothing.
    layout.setSafeArea({-5.0f, NAN, 0.0f, 0.0f});
    EXPECT_EQ(layout.safeArea(), SafeArea{});
}

TEST(SafeArea, ATouchAtTheMovedButtonPressesIt) {
    // The sound button, moved in from a 100-unit right inset, answers where it is drawn.
    ShippedLevel level("Level 1", tap(30, "1700 960"));
    // Set before any frame is run, so the button has already moved 100 units left when the tap
    // lands at frame 30.
    layoutOf(level).setSafeArea({0.0f, 100.0f, 0.0f, 0.0f});
    level.frames(40);
    // The sound button mutes through the master volume, so zero here is the sign that it was
    // pressed.
    EXPECT_FLOAT_EQ(audioOf(level).masterVolume(), 0.0f);
}

namespace {
// Music and effects differ in every case, so a source that followed the wrong group would be
// caught.
struct VolumeCase {
    const char* name;
    float music;
    float effects;
};
class GroupVolumes : public ::testing::TestWithParam<VolumeCase> {};
}  // namespace

TEST_P(GroupVolumes, TheSongFollowsTheMusicVolumeAndAClickTheEffects) {
    ShippedLevel menu("MainMenu");
    menu.frames(2);
    Audio& audio = audioOf(menu);
    // Headless: no device, and the volumes heard are the same as with one.
    EXPECT_FALSE(audio.deviceOpen());
    SceneObject& clicker = menu.world().createObject("Clicker");
    auto* click = clicker.addPart<AudioSource>();
    click->setClip("audio/buttonClick.ogg");
    click->play();
    const AudioSource& song = *menu.object("Music Manager").getPart<AudioSource>();
    ASSERT_TRUE(song.loop);
    audio.setGroupVolume(SoundGroup::Music, GetParam().music);
    audio.setGroupVolume(SoundGroup::Effects, GetParam().effects);
    // The song has a volume of its own, which the group's multiplies. The click keeps the volume
    // it was created with, expected to be full, so with effects at 0.6 it is heard at 0.6.
    EXPECT_FLOAT_EQ(song.heardVolume(), song.volume() * GetParam().music);
    EXPECT_FLOAT_EQ(click->heardVolume(), GetParam().effects);
    audio.setMasterVolume(0.0f);
    EXPECT_FLOAT_EQ(song.heardVolume(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Levels, GroupVolumes,
                         ::testing::Values(VolumeCase{"MusicOff", 0.0f, 1.0f},
                                           VolumeCase{"EffectsOff", 1.0f, 0.0f},
                                           VolumeCase{"BothLower", 0.3f, 0.6f}),
                         [](const auto& info) { return std::string(info.param.name); });
