// The on-screen controls never hide the way ahead: over each level's demo run, on a 16:9 phone
// and an old 4:3 tablet, nothing the running animal must avoid or reach in the next few units
// ahead of it (thorns, pits, enemies, spears, berries, drums) lies under a control.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "environment/Thorns.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/level/ProjectLoader.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/ui/Widgets.hpp"
#include "tests/support/DemoRun.hpp"

namespace {
// The way ahead: the next units in front of the animal, from the deepest drop it may take in
// stride to the top of a hunter on the next ledge up (world units). The far end of a long
// strip of thorns, or a street far below the roofs, may lie under a control.
constexpr float kAhead = 6.0f;
constexpr float kBelow = 4.0f;
constexpr float kAbove = 4.0f;
// A pit shows as the strip just above its floor.
constexpr float kPitMouth = 0.5f;
constexpr int kEveryFrames = 3;

struct Box {
    Vec2 low{0, 0}, high{0, 0};
    [[nodiscard]] bool overlaps(const Box& o) const {
        return low.x < o.high.x && o.low.x < high.x && low.y < o.high.y && o.low.y < high.y;
    }
    [[nodiscard]] Box clippedTo(const Box& o) const {
        return {{std::max(low.x, o.low.x), std::max(low.y, o.low.y)},
                {std::min(high.x, o.high.x), std::min(high.y, o.high.y)}};
    }
    void add(const Box& o) {
        low = {std::min(low.x, o.low.x), std::min(low.y, o.low.y)};
        high = {std::max(high.x, o.high.x), std::max(high.y, o.high.y)};
    }
};

// Rotation is left out: only spears turn, and their box lies along their flight.
Box worldBox(const Collider& c) {
    const SceneObject& o = c.object();
    const Vec3 s = o.lossyScale();
    const Vec2 centre = o.position().xy() + Vec2{c.offset().x * s.x, c.offset().y * s.y};
    Vec2 half{0, 0};
    if (const auto* box = dynamic_cast<const BoxCollider*>(&c))
        half = {box->size().x * std::fabs(s.x) / 2, box->size().y * std::fabs(s.y) / 2};
    else if (const auto* circle = dynamic_cast<const CircleCollider*>(&c))
        half = Vec2{1, 1} * (circle->radius() * std::max(std::fabs(s.x), std::fabs(s.y)));
    return {centre - half, centre + half};
}

bool unionOfColliders(const SceneObject& o, Box& out) {
    std::vector<Collider*> colliders;
    o.getParts(colliders);
    bool any = false;
    for (const Collider* c : colliders) {
        if (!c->enabled()) continue;
        const Box b = worldBox(*c);
        if (any)
            out.add(b);
        else
            out = b;
        any = true;
    }
    return any;
}

struct Thing {
    std::string name;
    Box box;
};

// The layers of what the animal must see coming besides thorns and pits.
std::vector<int> layersToSee() {
    FaultList faults;
    const ProjectSettings project = loadProjectSettings(
        std::filesystem::path(support::shippedContent()) / "project.json", faults);
    return {project.layerNumber("Enemy"), project.layerNumber("Spear"),
            project.layerNumber("Berry"), project.layerNumber("Drum")};
}

// What the animal must see coming: a pit by the mouth above its floor.
std::vector<Thing> thingsToSee(const World& world) {
    static const std::vector<int> layers = layersToSee();
    std::vector<Thing> out;
    for (const SceneObject* o : world.allObjects()) {
        if (!o->activeInScene()) continue;
        const bool pit = o->name().ends_with("Pit Floor");
        const bool seen = pit || o->getScript<Thorns>() != nullptr ||
                          std::ranges::find(layers, o->layer()) != layers.end();
        Box b;
        if (!seen || !unionOfColliders(*o, b)) continue;
        if (pit) b = {{b.low.x, b.high.y}, {b.high.x, b.high.y + kPitMouth}};
        out.push_back({o->name(), b});
    }
    return out;
}

bool isControl(const UiWidget& w) {
    if (const auto* b = dynamic_cast<const UiButton*>(&w))
        return b->touchControl && !(b->rect.stretch.x > 0.0f);
    if (const auto* j = dynamic_cast<const UiJoystick*>(&w)) return j->touchControl;
    return false;
}

struct Control {
    std::string name;
    Box box;  // canvas units
};

// The stick and the buttons beside it, which sit over the play at the bottom of the screen (the
// pause and sound buttons keep to the top bar).
std::vector<Control> shownControls(const World& world, Vec2 canvas) {
    std::vector<Control> out;
    for (const SceneObject* o : world.allObjects()) {
        const SceneObject* set = o->parent();
        if (!o->activeInScene() || set == nullptr || set->name() != "Controls") continue;
        std::vector<UiWidget*> widgets;
        o->getParts(widgets);
        for (const UiWidget* w : widgets) {
            if (!isControl(*w)) continue;
            const Vec2 c = w->rect.centre(canvas), half = w->rect.sizeIn(canvas) / 2;
            out.push_back({o->name(), {c - half, c + half}});
        }
    }
    return out;
}

struct Screen {
    const char* name;
    float aspect;
};

struct Case {
    const char* replay;
    Screen screen;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.replay << " on " << c.screen.name;
}

class ControlsLeaveTheWayClear : public ::testing::TestWithParam<Case> {};
}  // namespace

TEST_P(ControlsLeaveTheWayClear, OverTheDemoRun) {
    const Case c = GetParam();
    const ScreenRect view{0, 0, 1080.0f * c.screen.aspect, 1080.0f};
    const Vec2 canvas = canvasFor(view.w, view.h);
    long covered = 0;
    long looked = 0;
    std::ostringstream first;
    support::playShippedReplay(c.replay, [&](World& world, long frame) {
        Camera* camera = Camera::main(world);
        SceneObject* animal = world.findWithTag("Player");
        if (camera == nullptr) return;
        // The shape of the screen decides where the rig may stand at the level's ends.
        camera->viewport = view;
        if (animal == nullptr || !animal->activeInScene() || frame % kEveryFrames != 0) return;
        const Vec2 at = animal->position().xy();
        const float facing = animal->localScale().x >= 0.0f ? 1.0f : -1.0f;
        const Box ahead{{std::min(at.x, at.x + facing * kAhead), at.y - kBelow},
                        {std::max(at.x, at.x + facing * kAhead), at.y + kAbove}};
        const std::vector<Control> controls = shownControls(world, canvas);
        ++looked;
        for (const Thing& t : thingsToSee(world)) {
            if (!t.box.overlaps(ahead)) continue;
            const Box near = t.box.clippedTo(ahead);
            const Box onCanvas{camera->worldToCanvas(near.low), camera->worldToCanvas(near.high)};
            for (const Control& k : controls) {
                if (!onCanvas.overlaps(k.box)) continue;
                if (covered++ < 12)
                    first << "  frame " << frame << ": " << t.name << " under " << k.name << '\n';
            }
        }
    });
    EXPECT_GT(looked, 1000) << "the run shows the animal";
    EXPECT_EQ(covered, 0) << "things ahead under a control on " << c.screen.name << ":\n"
                          << first.str();
}

INSTANTIATE_TEST_SUITE_P(DemoRuns, ControlsLeaveTheWayClear,
                         ::testing::Values(Case{"level1.replay", {"16x9", 16.0f / 9.0f}},
                                           Case{"level1.replay", {"4x3", 4.0f / 3.0f}},
                                           Case{"level2.replay", {"16x9", 16.0f / 9.0f}},
                                           Case{"level2.replay", {"4x3", 4.0f / 3.0f}},
                                           Case{"level3.replay", {"16x9", 16.0f / 9.0f}},
                                           Case{"level3.replay", {"4x3", 4.0f / 3.0f}},
                                           Case{"level4.replay", {"16x9", 16.0f / 9.0f}},
                                           Case{"level4.replay", {"4x3", 4.0f / 3.0f}},
                                           Case{"level5.replay", {"16x9", 16.0f / 9.0f}},
                                           Case{"level5.replay", {"4x3", 4.0f / 3.0f}}),
                         [](const auto& info) {
                             std::string name = info.param.replay;
                             name = name.substr(0, name.find('.')) + "_" + info.param.screen.name;
                             return name;
                         });
