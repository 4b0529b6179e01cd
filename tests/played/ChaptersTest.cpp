// The menu's chapters: every level from its first section, reached by touch, by keyboard and by
// pad, since nothing is kept between runs to bring a player back where they were.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "audio_ui/ButtonHighlight.hpp"
#include "tests/support/ShippedLevel.hpp"

namespace {
const std::vector<std::string> kChapters = {"Level 1", "Level 2", "Level 3", "Level 4", "Level 5"};

/// The shipped menu, played by hand: taps on its widgets, keys and pad buttons pressed and let
/// go a few frames later.
class Menu {
  public:
    Menu() { menu_.frames(30); }

    void tap(const std::string& widget) {
        const Vec2 at = menu_.object(widget).getPart<UiButton>()->rect.centre(kDefaultCanvas);
        send(InputEvent::touch(++finger_, TouchPhase::Began, at));
        send(InputEvent::touch(finger_, TouchPhase::Ended, at));
    }
    void key(const std::string& name) {
        send(InputEvent::key(name, true));
        send(InputEvent::key(name, false));
    }
    void pad(const std::string& button) {
        send(InputEvent::padButton(button, true));
        send(InputEvent::padButton(button, false));
    }

    [[nodiscard]] bool panelOpen() const { return menu_.object("Chapters Panel").activeSelf(); }
    [[nodiscard]] bool frontPageShown() const { return menu_.object("Front Page").activeSelf(); }
    [[nodiscard]] std::string scene() const { return menu_.world().activeSceneName(); }
    [[nodiscard]] int highlighted(const std::string& holder) const {
        return menu_.script<ButtonHighlight>(holder).highlighted();
    }
    [[nodiscard]] support::ShippedLevel& level() { return menu_; }

  private:
    void send(InputEvent e) {
        menu_.world().module<Input>()->inject(std::move(e));
        menu_.frames(3);
    }

    support::ShippedLevel menu_{"MainMenu"};
    long long finger_ = 0;
};

/// What a chapter button loads: the argument of its loadScene call.
std::string loadedBy(const UiButton& button) {
    for (const EventCall& call : button.onClick.calls())
        if (const auto* name = std::get_if<std::string>(&call.arg);
            name != nullptr && call.method == "LoadScene")
            return *name;
    return {};
}
}  // namespace

class TouchChapter : public ::testing::TestWithParam<int> {};

TEST_P(TouchChapter, TheChaptersButtonOpensThePanelAndTheChapterStartsItsLevel) {
    const std::string& level = kChapters[GetParam()];
    Menu menu;
    menu.tap("Chapters Button");
    ASSERT_TRUE(menu.panelOpen());
    EXPECT_FALSE(menu.frontPageShown()) << "Play and Quit step aside for the panel";
    menu.tap(level + " Chapter");
    menu.level().frames(2);
    EXPECT_EQ(menu.scene(), level);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, TouchChapter, ::testing::Range(0, 5),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });

// The arrows walk the front page down to Chapters and along the chapters; Return presses what is
// highlighted, and not Play once the highlight has left it.
TEST(Chapters, TheKeyboardOpensThePanelPicksAChapterAndStartsIt) {
    Menu menu;
    menu.key("Down");
    menu.key("Return");
    menu.level().seconds(1.0f);
    ASSERT_TRUE(menu.panelOpen());
    EXPECT_EQ(menu.scene(), "MainMenu") << "Return pressed Chapters, not Play";
    for (int i = 0; i < 3; ++i) menu.key("Right");
    menu.key("Left");
    menu.key("Right");
    EXPECT_EQ(menu.highlighted("Chapters Panel"), 3);
    menu.key("Return");
    menu.level().frames(2);
    EXPECT_EQ(menu.scene(), "Level 4");
}

// The D-pad and A do the same; the highlight stops at the last chapter.
TEST(Chapters, APadOpensThePanelPicksAChapterAndStartsIt) {
    Menu menu;
    menu.pad("DpadDown");
    menu.pad("A");
    ASSERT_TRUE(menu.panelOpen());
    for (int i = 0; i < 6; ++i) menu.pad("DpadRight");
    EXPECT_EQ(menu.highlighted("Chapters Panel"), 4);
    menu.pad("A");
    menu.level().frames(2);
    EXPECT_EQ(menu.scene(), "Level 5");
}

struct BackCase {
    const char* name;
    void (*back)(Menu&);
};

void PrintTo(const BackCase& c, std::ostream* os) {
    *os << c.name;
}

class ChaptersBack : public ::testing::TestWithParam<BackCase> {};

// However the panel is left, the front page comes back as it was: Chapters still highlighted,
// and Return opens the panel again rather than playing.
TEST_P(ChaptersBack, ClosesThePanelAndTheFrontPageComesBack) {
    Menu menu;
    menu.key("Down");
    menu.key("Return");
    ASSERT_TRUE(menu.panelOpen());
    GetParam().back(menu);
    EXPECT_FALSE(menu.panelOpen());
    EXPECT_TRUE(menu.frontPageShown());
    EXPECT_EQ(menu.highlighted("Front Page"), 1);
    menu.key("Return");
    EXPECT_TRUE(menu.panelOpen());
    EXPECT_EQ(menu.scene(), "MainMenu");
}

INSTANTIATE_TEST_SUITE_P(EveryWayBack, ChaptersBack,
                         ::testing::Values(BackCase{"BackButton",
                                                    [](Menu& m) { m.tap("Back Button"); }},
                                           BackCase{"Escape", [](Menu& m) { m.key("Escape"); }},
                                           BackCase{"PadB", [](Menu& m) { m.pad("B"); }},
                                           BackCase{"PadStart", [](Menu& m) { m.pad("Start"); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each chapter names a level the game knows, in the chain's order, and shows that level's own
// picture from the chapters sheet.
TEST(Chapters, TheShippedChaptersNameRegisteredLevelsInOrder) {
    const support::ShippedLevel menu("MainMenu");
    for (std::size_t i = 0; i < kChapters.size(); ++i) {
        const SceneObject& chapter = menu.object(kChapters[i] + " Chapter");
        const std::string loads = loadedBy(*chapter.getPart<UiButton>());
        EXPECT_EQ(loads, kChapters[i]);
        EXPECT_TRUE(menu.world().scenes().contains(loads)) << loads;
        const SceneObject* picture = chapter.findChild("Picture");
        ASSERT_NE(picture, nullptr) << kChapters[i];
        EXPECT_EQ(picture->getPart<UiImage>()->picture, "art/chapters.json#" + std::to_string(i));
    }
}

// Play keeps Return for itself while it is highlighted: the menu still starts Level 1 from the
// keyboard and from a pad's A.
TEST(Chapters, PlayStillStartsLevel1FromTheKeyboardAndThePad) {
    for (const bool usePad : {false, true}) {
        Menu menu;
        if (usePad)
            menu.pad("A");
        else
            menu.key("Return");
        EXPECT_FALSE(menu.panelOpen());
        menu.level().seconds(1.0f);
        EXPECT_EQ(menu.scene(), "Level 1") << (usePad ? "pad" : "keyboard");
    }
}
