// A newcomer's first minute of Level 1: someone who runs right, jumps over what stops them and
// does what the hints have said (hide in a bush when a hunter comes, bite a hunter's back when
// it is in reach) gets past the opening's hunters without dying. The newcomer is a small bot
// that reads what is on the screen and answers only with keys, as a player would.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "enemies/EnemyHealth.hpp"
#include "enemies/EnemyMovement.hpp"
#include "platform/Engine.hpp"
#include "player/HideBush.hpp"
#include "player/PlayerMovement.hpp"
#include "tests/support/ShippedLevel.hpp"

namespace {
// How far ahead a newcomer notices a hunter walking at it, a little beyond a hunter's look.
constexpr float kNoticeDistance = 11.0f;
// A hunter's back this close ahead is worth a bite: the bite reaches 1.1 from the feet.
constexpr float kBiteReach = 1.3f;
// A bush this close is one to hide in (the hide reaches 1.2 from the bush's edge).
constexpr float kBushReach = 1.8f;
// Frames of pressing D without getting on before the newcomer tries a jump.
constexpr int kStuckFrames = 8;
// A bush this far behind is worth running back to when a hunter comes.
constexpr float kBushBehind = 10.0f;

class Newcomer : public InputSource {
  public:
    explicit Newcomer(World& world) : world_(world) {}

    void frameStarting(std::vector<InputEvent>& out) override {
        releaseTaps(out);
        SceneObject* player = world_.find("Player");
        if (player == nullptr) return;
        learnFromHints();
        decide(*player, out);
    }

    bool hid = false;

  private:
    struct Seen {
        const SceneObject* hunter = nullptr;
        float ahead = 0;  // hunter x minus the animal's x
    };

    void learnFromHints() {
        hideTaught_ = hideTaught_ || shown("Hint Hide");
        biteTaught_ = biteTaught_ || shown("Hint Bite");
    }
    bool shown(const char* hint) const {
        const SceneObject* o = world_.find(hint);
        return o != nullptr && o->activeInScene();
    }

    void decide(SceneObject& player, std::vector<InputEvent>& out) {
        const auto* hide = player.getScript<HideBush>();
        const auto* movement = player.getScript<PlayerMovement>();
        const float x = player.position().x;
        if (hide->isHiding()) {
            if (!aHunterComes(player)) tap("F", out);
            return;
        }
        if (hideTaught_ && aHunterComes(player)) {
            if (bushInReach(x)) {
                hold(0, out);
                tap("F", out);
                hid = true;
                return;
            }
            // Back to the bush just passed, if there is one.
            if (bushBehind(x)) {
                hold(-1, out);
                return;
            }
        }
        if (biteTaught_ && backInReach(player)) {
            hold(0, out);
            if (++biteWait_ % 8 == 1) tap("B", out);
            return;
        }
        hold(1, out);
        stuck_ = (movement->isGrounded() && x - lastX_ < 0.02f) ? stuck_ + 1 : 0;
        lastX_ = x;
        if (stuck_ >= kStuckFrames) {
            tap("Space", out);
            stuck_ = 0;
        }
    }

    // A hunter on its feet, on the animal's level, walking or looking toward it.
    bool aHunterComes(const SceneObject& player) const {
        for (const Seen& s : hunters(player)) {
            const bool facesLeft = s.hunter->localScale().x > 0;
            const auto* brain = s.hunter->getScript<EnemyMovement>();
            if (brain == nullptr || !brain->enabled()) continue;
            if ((s.ahead > 0 && facesLeft) || (s.ahead < 0 && !facesLeft))
                if (std::abs(s.ahead) < kNoticeDistance) return true;
        }
        return false;
    }
    // A living hunter just ahead, facing away, its back there to bite.
    bool backInReach(const SceneObject& player) const {
        for (const Seen& s : hunters(player)) {
            const auto* health = s.hunter->getScript<EnemyHealth>();
            if (health->getCurrentHealth() <= 0 || s.hunter->localScale().x > 0) continue;
            if (s.ahead > 0 && s.ahead < kBiteReach) return true;
        }
        return false;
    }
    std::vector<Seen> hunters(const SceneObject& player) const {
        std::vector<Seen> seen;
        for (const SceneObject* o : world_.allObjects())
            if (o->getScript<EnemyHealth>() != nullptr &&
                o->getScript<EnemyMovement>() != nullptr &&
                std::abs(o->position().y - player.position().y) < 2.0f)
                seen.push_back({o, o->position().x - player.position().x});
        return seen;
    }
    bool bushInReach(float x) const { return bushWithin(x - kBushReach, x + kBushReach); }
    bool bushBehind(float x) const { return bushWithin(x - kBushBehind, x); }
    bool bushWithin(float from, float to) const {
        for (const SceneObject* o : world_.allObjects())
            if (o->tag() == "Bush" && o->position().x > from && o->position().x < to) return true;
        return false;
    }

    // -1 runs left, 1 right, 0 stands.
    void hold(int way, std::vector<InputEvent>& out) {
        if (way == running_) return;
        if (running_ != 0) out.push_back(InputEvent::key(running_ > 0 ? "D" : "A", false));
        if (way != 0) out.push_back(InputEvent::key(way > 0 ? "D" : "A", true));
        running_ = way;
    }
    void tap(const char* key, std::vector<InputEvent>& out) {
        out.push_back(InputEvent::key(key, true));
        tapped_.emplace_back(key);
    }
    void releaseTaps(std::vector<InputEvent>& out) {
        for (const std::string& key : tapped_) out.push_back(InputEvent::key(key, false));
        tapped_.clear();
    }

    World& world_;
    bool hideTaught_ = false;
    bool biteTaught_ = false;
    int running_ = 0;
    int stuck_ = 0;
    int biteWait_ = 0;
    float lastX_ = -1e9f;
    std::vector<std::string> tapped_;
};
}  // namespace

// The valley's hunter walks to and fro, about 14 s a round: a newcomer who dawdles at the
// start meets it anywhere on its walk, looking this way or away.
struct Late {
    float seconds;
    /// It arrives as the hunter comes its way, and hides.
    bool hides;
};
class NewcomerStartingLate : public ::testing::TestWithParam<Late> {};

TEST_P(NewcomerStartingLate, DoingWhatTheHintsSayGetsPastTheOpeningsHunters) {
    support::ShippedLevel level("Level 1");
    level.seconds(GetParam().seconds);
    auto bot = std::make_unique<Newcomer>(level.world());
    Newcomer& newcomer = *bot;
    level.world().module<Input>()->setSource(std::move(bot));
    // Past the valley's hunter: at the stump where the branch begins.
    const float pastTheValley = 55.0f;
    const bool past = level.framesUntil(
        [&] {
            const SceneObject* player = level.world().find("Player");
            return player != nullptr && player->position().x > pastTheValley;
        },
        90.0f);
    EXPECT_TRUE(past) << "the newcomer stopped at x " << level.object("Player").position().x;
    EXPECT_EQ(level.scenes(), (std::vector<std::string>{"Level 1"})) << "no death on the way";
    for (const Handle<SceneObject>& hunter : level.objectsWith<EnemyMovement>())
        if (hunter->position().x < pastTheValley) {
            EXPECT_LE(hunter->getScript<EnemyHealth>()->getCurrentHealth(), 0)
                << hunter->name() << " at x " << hunter->position().x << " bitten to death";
        }
    EXPECT_EQ(newcomer.hid, GetParam().hides);
}

INSTANTIATE_TEST_SUITE_P(AnyTimeOnTheHuntersWalk, NewcomerStartingLate,
                         ::testing::Values(Late{0, false}, Late{2.5f, true}, Late{5, true},
                                           Late{7.5f, false}, Late{10, false}, Late{12.5f, false}));
