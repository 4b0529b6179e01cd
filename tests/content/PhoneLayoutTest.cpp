// The shipped interface on a phone: every control big enough for a thumb, every text big
// enough to read at 360 pixels, and the controls on screen and apart on every common screen
// shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/registration/GameSetup.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "tests/support/DemoRun.hpp"

namespace {
const std::vector<std::string> kChain = {"MainMenu", "Level 1", "Level 2",
                                         "Level 3",  "Level 4", "Level 5"};
// 12 % of the screen's height, in canvas units.
constexpr float kSmallestTarget = 0.12f * kCanvasHeight;
// 14 pixels at a screen height of 360, in canvas units.
constexpr float kSmallestText = 14.0f / 360.0f * kCanvasHeight;
// From an old 4:3 tablet to a 21:9 phone.
constexpr float kShapes[] = {4.0f / 3.0f, 16.0f / 9.0f, 20.0f / 9.0f, 21.0f / 9.0f};

struct Shown {
    std::string name;
    const UiWidget* widget;
};

// Every widget of the scene once the player has been released (1.5 s in), the hidden ones too.
class SceneWidgets {
  public:
    explicit SceneWidgets(const std::string& scene) {
        devlog::setStderr(false);
        world_ = buildGame(support::shippedContent(), true);
        EXPECT_TRUE(world_->loadSceneNow(scene)) << scene;
        for (int f = 0; f < 120; ++f) world_->runFrame(1.0f / 60.0f);
        devlog::setStderr(true);
    }
    /// Presses the named button as a click would, and lets a frame pass.
    void press(const std::string& button) {
        world_->find(button)->getPart<UiButton>()->onClick.invoke();
        world_->runFrame(1.0f / 60.0f);
    }
    [[nodiscard]] const SceneObject& object(const std::string& name) const {
        return *world_->find(name);
    }
    template <class W>
    std::vector<Shown> all(bool shownOnly) const {
        std::vector<Shown> out;
        for (SceneObject* o : world_->allObjects()) {
            std::vector<W*> parts;
            o->getParts(parts);
            for (W* w : parts)
                if (!shownOnly || o->activeInScene()) out.push_back({o->name(), w});
        }
        return out;
    }

  private:
    std::unique_ptr<World> world_;
};

bool isTouchTarget(const UiWidget& w) {
    return dynamic_cast<const UiButton*>(&w) != nullptr ||
           dynamic_cast<const UiJoystick*>(&w) != nullptr;
}

bool overlap(const UiRect& a, const UiRect& b, Vec2 canvas) {
    const Vec2 ca = a.centre(canvas), cb = b.centre(canvas);
    const Vec2 half = (a.sizeIn(canvas) + b.sizeIn(canvas)) / 2;
    return std::fabs(ca.x - cb.x) < half.x && std::fabs(ca.y - cb.y) < half.y;
}

// From an old 4:3 tablet to a 21:9 phone, what the thumbs can press lies on screen and no
// control covers another.
void expectOnScreenAndApart(const std::vector<Shown>& shown) {
    for (const float aspect : kShapes) {
        const Vec2 canvas = canvasFor(aspect, 1.0f);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (!isTouchTarget(*shown[i].widget)) continue;
            const UiRect& r = shown[i].widget->rect;
            const Vec2 c = r.centre(canvas), half = r.sizeIn(canvas) / 2;
            EXPECT_TRUE(c.x - half.x >= 0 && c.x + half.x <= canvas.x && c.y - half.y >= 0 &&
                        c.y + half.y <= canvas.y)
                << shown[i].name << " at " << aspect;
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                if (isTouchTarget(*shown[j].widget))
                    EXPECT_FALSE(overlap(r, shown[j].widget->rect, canvas))
                        << shown[i].name << " and " << shown[j].name << " at " << aspect;
        }
    }
}
}  // namespace

class PhoneLayout : public ::testing::TestWithParam<std::string> {};

TEST_P(PhoneLayout, EveryTouchTargetFitsAThumb) {
    const SceneWidgets scene(GetParam());
    for (const Shown& s : scene.all<UiWidget>(false)) {
        if (!isTouchTarget(*s.widget)) continue;
        const Vec2 size = s.widget->rect.sizeIn(kDefaultCanvas);
        EXPECT_GE(std::min(size.x, size.y), kSmallestTarget) << s.name;
    }
}

TEST_P(PhoneLayout, EveryTextCanBeReadAtThreeHundredSixtyPixels) {
    const SceneWidgets scene(GetParam());
    for (const Shown& s : scene.all<UiText>(false))
        EXPECT_GE(static_cast<const UiText*>(s.widget)->fontSize, kSmallestText) << s.name;
}

TEST_P(PhoneLayout, ControlsStayOnScreenAndApartOnEveryShape) {
    const SceneWidgets scene(GetParam());
    expectOnScreenAndApart(scene.all<UiWidget>(true));
}

INSTANTIATE_TEST_SUITE_P(Chain, PhoneLayout, ::testing::ValuesIn(kChain), [](const auto& info) {
    std::string name = info.param;
    std::erase(name, ' ');
    return name;
});

// Wherever a hint shows, on any screen shape, it leaves the health bars, their labels and the
// buttons at the top readable.
TEST_P(PhoneLayout, HintsNeverCoverTheHud) {
    const SceneWidgets scene(GetParam());
    const std::vector<Shown> all = scene.all<UiWidget>(false);
    for (const float aspect : {4.0f / 3.0f, 16.0f / 9.0f, 21.0f / 9.0f}) {
        const Vec2 canvas = canvasFor(aspect, 1.0f);
        for (const Shown& hint : all) {
            if (!hint.name.starts_with("Hint")) continue;
            for (const Shown& other : all) {
                const bool hud = dynamic_cast<const UiSlider*>(other.widget) != nullptr ||
                                 other.name.ends_with("Label") || other.name.ends_with("Button");
                if (hud && other.widget->sortingOrder < 30)
                    EXPECT_FALSE(overlap(hint.widget->rect, other.widget->rect, canvas))
                        << hint.name << " and " << other.name << " at " << aspect;
            }
        }
    }
}

bool inside(const UiRect& inner, const UiRect& outer, Vec2 canvas) {
    const Vec2 ci = inner.centre(canvas), co = outer.centre(canvas);
    const Vec2 hi = inner.sizeIn(canvas) / 2, ho = outer.sizeIn(canvas) / 2;
    return ci.x - hi.x >= co.x - ho.x && ci.x + hi.x <= co.x + ho.x && ci.y - hi.y >= co.y - ho.y &&
           ci.y + hi.y <= co.y + ho.y;
}

// The menu's chapters, open: on every shape the five cards and the way back lie on screen and
// apart, and each card holds its picture, its level's name and its story title.
TEST(ChaptersPanel, FitsEveryShapeWithEachCardHoldingItsPictureAndTexts) {
    SceneWidgets menu("MainMenu");
    menu.press("Chapters Button");
    const std::vector<Shown> shown = menu.all<UiWidget>(true);
    const auto buttons = std::count_if(shown.begin(), shown.end(),
                                       [](const Shown& s) { return isTouchTarget(*s.widget); });
    EXPECT_EQ(buttons, 7) << "five chapters, Back and the sound button";
    expectOnScreenAndApart(shown);
    for (int level = 1; level <= 5; ++level) {
        const SceneObject& card = menu.object("Level " + std::to_string(level) + " Chapter");
        ASSERT_EQ(card.children().size(), 3U);
        for (const float aspect : kShapes)
            for (const SceneObject* part : card.children())
                EXPECT_TRUE(inside(part->getPart<UiWidget>()->rect, card.getPart<UiButton>()->rect,
                                   canvasFor(aspect, 1.0f)))
                    << card.name() << " " << part->name() << " at " << aspect;
    }
}
