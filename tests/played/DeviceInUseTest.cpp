// The shipped scenes follow the device the player is using: hints name the on-screen pictures on
// a touch screen, the keys on a keyboard, the pad's buttons on a pad, never all at once; and the
// buttons of the menus stay on screen when the touch controls step aside.
#include <gtest/gtest.h>

#include <regex>

#include "platform/ui/Widgets.hpp"
#include "tests/support/ShippedLevel.hpp"

namespace {
// What the released animal reads first in Level 1, standing where it starts.
constexpr const char* kFirstHint = "Hint Move";
constexpr float kFirstHintShownWithin = 3.0f;

const std::string& shown(support::ShippedLevel& level, const std::string& name) {
    const Input* input = level.world().module<Input>();
    return level.object(name).getPart<UiText>()->shownText(input->lastDevice());
}

// Words that name one device's controls.
const std::regex kKeyWords(R"(\b(A / D|Space|E|F|B)\b)");
const std::regex kPadWords(R"(\b(X|Y|left stick)\b)");
const std::regex kTouchWords(R"(\b(the stick|fang|leaf|berry-and-drum|button|tap)\b)");
// The pad's letters B and A overlap the keys'; these are the keyboard's alone.
const std::regex kKeyOnlyWords(R"(\b(A / D|Space|E|F)\b)");

bool names(const std::string& text, const std::regex& words) {
    return std::regex_search(text, words);
}
}  // namespace

TEST(HintWording, Level1sFirstHintFollowsTheDeviceLastUsed) {
    support::ShippedLevel level("Level 1");
    Input* input = level.world().module<Input>();
    ASSERT_TRUE(level.framesUntil([&] { return level.object(kFirstHint).activeInScene(); },
                                  kFirstHintShownWithin));
    // Before any input a headless run reads as a phone.
    EXPECT_EQ(shown(level, kFirstHint), "Run with the stick; push it up to jump");
    input->inject(InputEvent::key("Left Shift", true));
    level.frames();
    EXPECT_EQ(shown(level, kFirstHint), "Run with A / D; jump with Space");
    input->inject(InputEvent::touch(1, TouchPhase::Began, {960, 700}));
    level.frames();
    EXPECT_EQ(shown(level, kFirstHint), "Run with the stick; push it up to jump");
    input->inject(InputEvent::padButton("Back", true));
    level.frames();
    EXPECT_EQ(shown(level, kFirstHint), "Run with the left stick; jump with A");
}

TEST(HintWording, NoShippedTextNamesAnotherDevicesControls) {
    for (const char* scene : {"Level 1", "Level 2", "Level 3", "Level 4", "Level 5", "Trial"}) {
        SCOPED_TRACE(scene);
        support::ShippedLevel level(scene);
        int worded = 0;
        for (SceneObject* o : level.world().allObjects()) {
            const UiText* t = o->getPart<UiText>();
            if (t == nullptr) continue;
            SCOPED_TRACE(o->name());
            const std::string& touch = t->shownText(InputDevice::Touch);
            const std::string& keys = t->shownText(InputDevice::Keys);
            const std::string& pad = t->shownText(InputDevice::Pad);
            EXPECT_FALSE(names(touch, kKeyWords) || names(touch, kPadWords)) << touch;
            EXPECT_FALSE(names(keys, kTouchWords) || names(keys, kPadWords)) << keys;
            EXPECT_FALSE(names(pad, kTouchWords) || names(pad, kKeyOnlyWords)) << pad;
            if (!t->touchText.empty()) {
                ++worded;
                EXPECT_FALSE(t->keyText.empty());
                EXPECT_FALSE(t->padText.empty());
            }
        }
        EXPECT_GT(worded, 0) << "every level has a note or hint to close or follow";
    }
}

TEST(MenuButtons, StayOnScreenWhateverThePlayerPlaysWith) {
    for (const char* scene :
         {"MainMenu", "Level 1", "Level 2", "Level 3", "Level 4", "Level 5", "Trial"}) {
        SCOPED_TRACE(scene);
        support::ShippedLevel level(scene);
        int menuButtons = 0;
        for (SceneObject* o : level.world().allObjects()) {
            const UiButton* b = o->getPart<UiButton>();
            // A button with words on it is a menu's ("Play", "Resume"); controls are pictures.
            if (b == nullptr || b->label.empty()) continue;
            ++menuButtons;
            EXPECT_FALSE(b->touchControl) << o->name();
        }
        EXPECT_GE(menuButtons, 2) << "the menu's Play and Quit, a pause panel's Resume and Menu";
    }
}
