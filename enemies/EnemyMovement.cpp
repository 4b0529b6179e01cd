/*
 * Decides each frame between patrolling and chasing, driven by a sight ray and two flags.
 * playerWasSeen keeps a chase going after sight is lost, until the player is both hiding and
 * unseen; isPatroling marks that the patrol points are already stored. Both modes move and turn
 * the hunter through the shared hunter helpers, and they switch the launch point and the
 * close-strike script, which do the actual attacking.
 */
#include "enemies/EnemyMovement.hpp"

#include <cmath>

#include "enemies/HunterSenses.hpp"
#include "enemies/HunterShortAttack.hpp"
#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "platform/Log.hpp"
#include "player/HideBush.hpp"

namespace {
// Metres: nearer than this to a patrol marker counts as there, so a hunter walking at any
// authored speed stops on it rather than overshooting back and forth.
constexpr float kPatrolArrival = 0.2f;
}  // namespace

void EnemyMovement::describe(KindBuilder<EnemyMovement>& k) {
    k.field("chaseSpeed", &EnemyMovement::chaseSpeed)
        .field("patrolSpeed", &EnemyMovement::patrolSpeed)
        .field("startWaitTime", &EnemyMovement::startWaitTime)
        .field("longAttackDistance", &EnemyMovement::longAttackDistance)
        .field("shortAttackDistance", &EnemyMovement::shortAttackDistance)
        .field("launchPoint", &EnemyMovement::launchPoint)
        .field("patrolPoints", &EnemyMovement::patrolPoints)
        .field("sight", &EnemyMovement::sight)
        .field("sightDistance", &EnemyMovement::sightDistance)
        .field("isPlayer", &EnemyMovement::isPlayer);
}

void EnemyMovement::onCreate() {
    anim = object().getPartInChildren<Animator>();
    hunterShortAttack = object().getScript<HunterShortAttack>();
    if (SceneObject* player = world().findWithTag("Player"))
        playerHideBush = player->getScript<HideBush>();
}

void EnemyMovement::onFirstFrame() {
    target = world().findWithTag("Player");
    hunter::switchScript(hunterShortAttack.get(), false);
    currentWaitTime = startWaitTime;
}

void EnemyMovement::onFrame() {
    const HideBush* bush = playerHideBush.get();
    // Hiding alone does not end a chase: this block is entered, but the patrol inside it runs only
    // if the ray also misses the player.
    if ((bush != nullptr && bush->isHiding()) || !playerWasSeen) {
        // Markers are read on entering patrol, not on each patrolling frame, so one moved
        // mid-patrol counts only after the next chase has cleared isPatroling.
        if (!isPatroling) capturePatrolPoints();
        if (!isPlayerSeen()) {
            patrol();
            playerWasSeen = false;
            hunter::setLaunchPointActive(launchPoint.get(), false);
            hunter::switchScript(hunterShortAttack.get(), false);
            hunter::setBool(anim.get(), "LongAttacking", false);
            isPatroling = true;
        }
    }
    // The ray is cast again because patrol() may just have moved or turned the hunter, so a chase
    // can begin in the same frame.
    if (isPlayerSeen()) {
        playerWasSeen = true;
    } else if (!playerWasSeen) {
        return;
    }
    chase();
    isPatroling = false;
}

bool EnemyMovement::isPlayerSeen() const {
    return hunter::sees(object(), sight.get(), sightDistance, isPlayer);
}

// A marker that is missing (fewer than two authored, or removed from the level) is replaced by
// the hunter's own place, so the hunter waits there instead of walking to the world's origin.
void EnemyMovement::capturePatrolPoints() {
    // Exactly two points are filled and further markers are ignored. With one marker authored,
    // point 1 becomes the hunter's position at this moment.
    for (std::size_t i = 0; i < staticPatrolPoints.size(); ++i) {
        const SceneObject* marker = i < patrolPoints.size() ? patrolPoints[i].get() : nullptr;
        staticPatrolPoints[i] = (marker != nullptr ? *marker : object()).position().xy();
    }
}

void EnemyMovement::patrol() {
    devLog("is patroling");
    const Vec2 point = staticPatrolPoints[static_cast<std::size_t>(currentPatrolPoint)];
    hunter::stepToward(object(), point, patrolSpeed);
    hunter::setBool(anim.get(), "Moving", true);
    hunter::setBool(anim.get(), "LongAttacking", false);
    const Vec2 here = object().position().xy();
    hunter::face(object(), launchPoint.get(), here.x <= point.x);
    if (Vec2::distance(here, point) >= kPatrolArrival) return;
    devLog("Got to patrol point");
    // Runs once per frame spent at the point. With startWaitTime 1 and frames of 0.25 s, four
    // frames count down to 0 and the fifth refills the wait and swaps the index between 0 and 1.
    if (currentWaitTime > 0.0f) {
        currentWaitTime -= world().deltaTime();
        hunter::setBool(anim.get(), "Moving", false);
    } else {
        currentWaitTime = startWaitTime;
        currentPatrolPoint = currentPatrolPoint == 0 ? 1 : 0;
        devLog("Change patrol point");
    }
}

void EnemyMovement::chase() {
    // With no player in the level there is no one to chase.
    const SceneObject* player = target.get();
    if (player == nullptr) return;
    const float playerX = player->position().x;
    const Vec2 here = object().position().xy();
    // Taking the hunter's own height makes the distance purely horizontal: from (2, 0) to a player
    // at (5, 4) d is 3, not 5, and the chase never climbs.
    const Vec2 level{playerX, here.y};
    const float d = Vec2::distance(here, level);
    if (d > longAttackDistance) {
        hunter::stepToward(object(), level, chaseSpeed);
        hunter::setBool(anim.get(), "Moving", true);
        hunter::setBool(anim.get(), "LongAttacking", false);
        hunter::setLaunchPointActive(launchPoint.get(), false);
        hunter::switchScript(hunterShortAttack.get(), false);
    } else {
        hunter::setBool(anim.get(), "Moving", false);
        // With distances 8 and 2, d = 10 runs, d = 5 throws and d = 2 strikes, as both limits
        // belong to the nearer band.
        if (d > shortAttackDistance) {
            hunter::setBool(anim.get(), "LongAttacking", true);
            // Activating the launch point lets a HunterLongAttack on it start its throwing loop
            // from onEnable; the other two bands deactivate it.
            hunter::setLaunchPointActive(launchPoint.get(), true);
            hunter::switchScript(hunterShortAttack.get(), false);
        } else {
            hunter::setBool(anim.get(), "LongAttacking", false);
            hunter::setTrigger(anim.get(), "ShortAttack");
            hunter::setLaunchPointActive(launchPoint.get(), false);
            hunter::switchScript(hunterShortAttack.get(), true);
        }
    }
    // Position is read afresh because the step above may have moved the hunter. At equal x it
    // faces left, whereas patrol() faces right on a tie.
    hunter::face(object(), launchPoint.get(), object().position().x < playerX);
}
