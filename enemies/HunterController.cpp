#include "enemies/HunterController.hpp"

#include "enemies/HunterSenses.hpp"
#include "enemies/HunterShortAttack.hpp"
#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "player/HideBush.hpp"
#include "player/PlayerHealth.hpp"
#include "player/PlayerMovement.hpp"

namespace {
// Metres to either side of the player that a hunter paces to while the player hides: beyond a
// bush's width, so the hunter walks past the bush rather than into it.
constexpr float kPacingReach = 7.0f;
// Metres: standing closer than this to a pacing point counts as standing on it; a float
// equality with room for rounding only.
constexpr float kOnThePoint = 0.00001f;
constexpr float kPacingSpeedShare = 0.5f;
constexpr float kKillReachShare = 0.5f;
// Seconds the player's death waits after a hunter reaches its bush.
constexpr float kKillDelay = 1.0f;
}  // namespace

void HunterController::describe(KindBuilder<HunterController>& k) {
    k.field("longAttackDistance", &HunterController::longAttackDistance)
        .field("chaseSpeed", &HunterController::chaseSpeed)
        .field("shortAttackDistance", &HunterController::shortAttackDistance)
        .field("sightDistance", &HunterController::sightDistance)
        .field("startWaitTime", &HunterController::startWaitTime)
        .field("launchPoint", &HunterController::launchPoint)
        .field("sight1", &HunterController::sight1)
        .field("isPlayer", &HunterController::isPlayer)
        .field("isHidingCol", &HunterController::isHidingCol);
}

void HunterController::onCreate() {
    anim = object().getPartInChildren<Animator>();
    HunterShortAttackScript = object().getScript<HunterShortAttack>();
    if (!object().children().empty()) GFX = object().children().front();
}

void HunterController::onFirstFrame() {
    player = world().find("Player");
}

void HunterController::onFrame() {
    // With no player in the level there is nothing to look for.
    const SceneObject* target = player.get();
    if (target == nullptr) return;
    if (isPlayerSeen()) {
        Chase(false);
        wasHiding = false;
    } else if (playerIsFree()) {
        if (playerIsHiding()) {
            Patrol();
            hunter::setLaunchPointActive(launchPoint.get(), false);
            hunter::switchScript(HunterShortAttackScript.get(), false);
            wasHiding = true;
            if (isPlayerSeenHiding()) Chase(true);
        } else if (wasHiding) {
            Patrol();
        } else {
            const Vec3 scale = object().localScale();
            object().setLocalScale({-scale.x, scale.y, scale.z});
        }
    }
    const float playerX = target->position().x;
    const float y = object().position().y;
    points[0] = {playerX - kPacingReach, y};
    points[1] = {playerX + kPacingReach, y};
}

bool HunterController::isPlayerSeen() const {
    return hunter::sees(object(), sight1.get(), sightDistance, isPlayer);
}

bool HunterController::isPlayerSeenHiding() const {
    return hunter::sees(object(), sight1.get(), sightDistance, isHidingCol);
}

// On the ground and not being hit. A player without movement or health scripts is taken to
// stand still and unhurt.
bool HunterController::playerIsFree() const {
    const SceneObject* target = player.get();
    const auto* movement = target->getScript<PlayerMovement>();
    const auto* health = target->getScript<PlayerHealth>();
    return (movement == nullptr || movement->grounded) &&
           (health == nullptr || !health->getIsBeingHit());
}

bool HunterController::playerIsHiding() const {
    const auto* bush = player.get()->getScript<HideBush>();
    return bush != nullptr && bush->isHiding();
}

void HunterController::Patrol() {
    hunter::setBool(anim.get(), "Moving", true);
    hunter::setBool(anim.get(), "LongAttacking", false);
    const Vec2 point = points[static_cast<std::size_t>(currentPoint)];
    if (Vec2::distance(object().position().xy(), point) >= kOnThePoint) {
        hunter::stepToward(object(), point, chaseSpeed * kPacingSpeedShare);
        return;
    }
    if (currentWaitTime > 0.0f) {
        currentWaitTime -= world().deltaTime();
        hunter::setBool(anim.get(), "Moving", false);
        return;
    }
    currentWaitTime = startWaitTime;
    currentPoint = (currentPoint + 1) % static_cast<int>(points.size());
    const bool right = object().position().x < player.get()->position().x;
    object().setLocalScale({right ? -1.0f : 1.0f, 1.0f, 1.0f});
}

void HunterController::Chase(bool onlyShort) {
    const float playerX = player.get()->position().x;
    const Vec2 here = object().position().xy();
    const Vec2 level{playerX, here.y};
    const float d = Vec2::distance(here, level);
    if (d > longAttackDistance || (onlyShort && d > shortAttackDistance * kKillReachShare)) {
        hunter::stepToward(object(), level, chaseSpeed);
        hunter::setBool(anim.get(), "Moving", true);
        hunter::setBool(anim.get(), "LongAttacking", false);
        hunter::setLaunchPointActive(launchPoint.get(), false);
        hunter::switchScript(HunterShortAttackScript.get(), false);
    } else {
        hunter::setBool(anim.get(), "Moving", false);
        if (!onlyShort && d > shortAttackDistance) {
            hunter::setBool(anim.get(), "LongAttacking", true);
            hunter::setLaunchPointActive(launchPoint.get(), true);
            hunter::switchScript(HunterShortAttackScript.get(), false);
        } else {
            hunter::setBool(anim.get(), "LongAttacking", false);
            hunter::setTrigger(anim.get(), "ShortAttack");
            hunter::setLaunchPointActive(launchPoint.get(), false);
            if (onlyShort) {
                hunter::switchScript(HunterShortAttackScript.get(), false);
                killHidingPlayer(playerX);
            } else {
                hunter::switchScript(HunterShortAttackScript.get(), true);
            }
        }
    }
    hunter::face(object(), launchPoint.get(), object().position().x < playerX);
}

// The hunter has reached a hiding player: the player dies, the hunter's graphics stay where it
// stood and its brain and body leave the level.
void HunterController::killHidingPlayer(float playerX) {
    const Vec2 direction{object().position().x < playerX ? 1.0f : -1.0f, 1.0f};
    if (auto* health = player.get()->getScript<PlayerHealth>())
        health->instantDeath(direction, kKillDelay, false);
    if (SceneObject* gfx = GFX.get()) gfx->detach();
    world().destroy(object());
}
