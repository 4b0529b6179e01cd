// A menu's highlight: the arrows move it along its buttons, the highlighted one alone answers
// the press key, and a button's own key comes back once the highlight has left it.
#include <gtest/gtest.h>

#include "audio_ui/ButtonHighlight.hpp"
#include "tests/musicui/Stage.hpp"

using namespace musicui;

namespace {
constexpr float kBorder = 10.0f;

/// Three buttons in a column: "Play" with the press key already its own (as the shipped menu's
/// Play has Return), "Sound" with a key of its own, "Quit" with none; and the highlight frame.
struct Column : Stage {
    ButtonHighlight* highlight = nullptr;

    Column() {
        World::Construction batch(world);
        addButton("Play", 0.6f, "Return");
        addButton("Sound", 0.4f, "M");
        addButton("Quit", 0.2f, "");
        world.createObject("Frame").addPart<UiImage>();
        SceneObject& menu = world.createObject("Menu");
        highlight = menu.addScript<ButtonHighlight>();
        setField(*highlight, "buttons", nlohmann::json::array({"Play", "Sound", "Quit"}));
        setField(*highlight, "highlight", "Frame");
        setField(*highlight, "border", kBorder);
    }
    void addButton(const std::string& name, float y, const std::string& key) {
        auto* button = world.createObject(name).addPart<UiButton>();
        button->rect.anchor = {0.5f, y};
        button->rect.size = {400, 120};
        button->key = key;
    }
    [[nodiscard]] std::string keyOf(const std::string& name) const {
        return world.find(name)->getPart<UiButton>()->key;
    }
    [[nodiscard]] const UiRect& frame() const {
        return world.find("Frame")->getPart<UiImage>()->rect;
    }
};

struct MoveCase {
    const char* name;
    std::vector<std::string> presses;
    int highlighted;
    const char* playKey;
    const char* soundKey;
    const char* quitKey;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class HighlightMoves : public ::testing::TestWithParam<MoveCase> {};
}  // namespace

TEST_P(HighlightMoves, TheHighlightedButtonAloneAnswersThePressKey) {
    const MoveCase& c = GetParam();
    Column menu;
    menu.frames();
    for (const std::string& key : c.presses) {
        menu.pressKey(key);
        menu.frames();
    }
    EXPECT_EQ(menu.highlight->highlighted(), c.highlighted);
    EXPECT_EQ(menu.keyOf("Play"), c.playKey);
    EXPECT_EQ(menu.keyOf("Sound"), c.soundKey);
    EXPECT_EQ(menu.keyOf("Quit"), c.quitKey);
}

INSTANTIATE_TEST_SUITE_P(
    Column, HighlightMoves,
    ::testing::Values(
        MoveCase{"AtStartOnTheFirst", {}, 0, "Return", "M", ""},
        MoveCase{"DownTakesItsOwnKeyAway", {"Down"}, 1, "", "Return", ""},
        MoveCase{"LeavingGivesTheOwnKeyBack", {"Down", "Right"}, 2, "", "M", "Return"},
        MoveCase{"StopsAtTheLast", {"S", "S", "S", "S"}, 2, "", "M", "Return"},
        MoveCase{"StopsAtTheFirst", {"Down", "Up", "Left", "W"}, 0, "Return", "M", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The frame sits on the highlighted button, a border wider on every side, on any screen shape.
TEST(ButtonHighlight, TheFrameFollowsTheHighlightedButton) {
    Column menu;
    menu.frames();
    menu.pressKey("Down");
    menu.frames();
    const UiRect& sound = menu.world.find("Sound")->getPart<UiButton>()->rect;
    const Vec2 wide = canvasFor(21.0f, 9.0f);
    EXPECT_FLOAT_EQ(menu.frame().centre(wide).x, sound.centre(wide).x);
    EXPECT_FLOAT_EQ(menu.frame().centre(wide).y, sound.centre(wide).y);
    EXPECT_FLOAT_EQ(menu.frame().size.x, sound.size.x + 2 * kBorder);
    EXPECT_FLOAT_EQ(menu.frame().size.y, sound.size.y + 2 * kBorder);
}

// A highlight over buttons that are gone, or with no frame, changes nothing and breaks nothing.
TEST(ButtonHighlight, MissingButtonsAndFrameAreSkipped) {
    Column menu;
    menu.world.destroy(*menu.world.find("Sound"));
    menu.world.destroy(*menu.world.find("Frame"));
    menu.frames();
    menu.pressKey("Down");
    menu.frames();
    EXPECT_EQ(menu.highlight->highlighted(), 1);
    EXPECT_EQ(menu.keyOf("Play"), "");
    menu.pressKey("Down");
    menu.frames();
    EXPECT_EQ(menu.keyOf("Quit"), "Return");
}

// Fingers and the mouse point at what they press: the frame is for the keys and a pad.
TEST(ButtonHighlight, TheFrameShowsOnlyWhileTheKeysOrAPadPlay) {
    Column menu;
    const SceneObject& frame = *menu.world.find("Frame");
    const std::vector<std::pair<InputEvent, bool>> steps = {
        {InputEvent::touch(1, TouchPhase::Began, {5, 5}), false},
        {InputEvent::key("Down", true), true},
        {InputEvent::mouseButton(true, {5, 5}), false},
        {InputEvent::padButton("Down", true), true},
    };
    for (const auto& [event, shown] : steps) {
        menu.input->inject(event);
        menu.frames();
        EXPECT_EQ(frame.activeSelf(), shown) << static_cast<int>(event.kind);
    }
}
