// Through every level's demo, on a 16:9 and a 4:3 screen: a hint leaves when a newer one comes
// (one on the screen at a time, the cutscenes' words counted as hints), and no hint's text lies
// over a living enemy, so a newcomer reads the advice and still sees what it is about.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "enemies/EnemyHealth.hpp"
#include "platform/backends/SdlRenderer.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/ui/Widgets.hpp"
#include "tests/support/DemoRun.hpp"

namespace {
struct Box {
    Vec2 low, high;
    [[nodiscard]] bool overlaps(const Box& o) const {
        return low.x < o.high.x && o.low.x < high.x && low.y < o.high.y && o.low.y < high.y;
    }
};

struct ShownHint {
    const SceneObject* object;
    const UiText* text;
};

/// A hint is an interface text that advises: the hints themselves and a cutscene's words.
bool isHint(const SceneObject& o) {
    return o.name().starts_with("Hint") || o.name().ends_with(" Words");
}

std::vector<ShownHint> shownHints(const World& world) {
    std::vector<ShownHint> shown;
    for (SceneObject* o : world.allObjects()) {
        const auto* text = o->getPart<UiText>();
        if (text != nullptr && o->activeInScene() && !text->text.empty() && isHint(*o))
            shown.push_back({o, text});
    }
    return shown;
}

/// Where the text is drawn on a canvas of that shape, measured by the game's own text drawing
/// (a 1080-pixel-tall target, so pixels are canvas units).
class TextBoxes {
  public:
    Box of(const UiText& t, Vec2 canvas) {
        const Vec2 size = renderer_.textSize(t.text, t.fontSize, t.rect.sizeIn(canvas).x);
        const Vec2 centre = t.rect.centre(canvas);
        return {centre - size / 2, centre + size / 2};
    }

  private:
    OffscreenRenderer renderer_{16, 16};
};

/// The living enemies' bodies (their main colliders) on a canvas of that shape.
std::vector<std::pair<std::string, Box>> enemyBoxes(const World& world, Vec2 canvas) {
    std::vector<std::pair<std::string, Box>> boxes;
    const Camera* camera = Camera::main(world);
    if (camera == nullptr) return boxes;
    const Vec2 eye = camera->object().position().xy();
    const float unitsToCanvas = kCanvasHeight / 2 / camera->orthographicSize;
    const auto toCanvas = [&](Vec2 w) { return (w - eye) * unitsToCanvas + canvas / 2; };
    for (SceneObject* o : world.allObjects()) {
        const auto* health = o->getScript<EnemyHealth>();
        if (health == nullptr || !o->activeInScene() || health->getCurrentHealth() <= 0) continue;
        const BoxCollider* body = health->mainCol.get();
        if (body == nullptr) continue;
        const Vec3 scale = o->lossyScale();
        const Vec2 half{body->size().x * std::fabs(scale.x) / 2,
                        body->size().y * std::fabs(scale.y) / 2};
        const Vec2 centre =
            o->position().xy() + Vec2{body->offset().x * scale.x, body->offset().y * scale.y};
        boxes.emplace_back(o->name(), Box{toCanvas(centre - half), toCanvas(centre + half)});
    }
    return boxes;
}

struct Screen {
    const char* name;
    float aspect;
};
constexpr Screen kScreens[] = {{"16:9", 16.0f / 9.0f}, {"4:3", 4.0f / 3.0f}};

class HintsOnScreen : public ::testing::TestWithParam<const char*> {};
}  // namespace

TEST_P(HintsOnScreen, OneAtATimeAndNeverOverAnEnemy) {
    TextBoxes boxes;
    std::map<std::string, long> together;  // the hints shown at once, and the first frame
    std::map<std::string, long> covering;  // hint over enemy on a screen, and the first frame
    long framesWithHints = 0;
    support::playShippedReplay(GetParam(), [&](World& world, long frame) {
        const std::vector<ShownHint> shown = shownHints(world);
        if (!shown.empty()) ++framesWithHints;
        if (shown.size() > 1) {
            std::string names;
            for (const ShownHint& h : shown) names += h.object->name() + "; ";
            together.emplace(names, frame);
        }
        for (const Screen& screen : kScreens) {
            const Vec2 canvas = canvasFor(screen.aspect, 1.0f);
            const auto enemies = enemyBoxes(world, canvas);
            for (const ShownHint& h : shown)
                for (const auto& [enemy, body] : enemies)
                    if (boxes.of(*h.text, canvas).overlaps(body))
                        covering.emplace(h.object->name() + " over " + enemy + " at " + screen.name,
                                         frame);
        }
    });
    EXPECT_GT(framesWithHints, 0) << "the demo shows no hint at all";
    for (const auto& [names, frame] : together)
        ADD_FAILURE() << "shown together: " << names << "first at frame " << frame;
    for (const auto& [what, frame] : covering)
        ADD_FAILURE() << what << ", first at frame " << frame;
}

INSTANTIATE_TEST_SUITE_P(DemoReplays, HintsOnScreen,
                         ::testing::Values("level1.replay", "level2.replay", "level3.replay",
                                           "level4.replay", "level5.replay"),
                         [](const auto& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });
