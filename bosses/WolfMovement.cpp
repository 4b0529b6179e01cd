/*
 * While enabled and with a player found, casts the sight ray each frame, steps horizontally
 * towards the player's x or a point shifted from it, and turns last. On arrival the ray is cast
 * again to choose between attacking and enabling WolfPatrol, which gives control back through
 * Face. The scale's sign, lookingDirection and directionOffset together describe one facing, so
 * TurnAround and Face change all three.
 */
#include "bosses/WolfMovement.hpp"

#include "bosses/WolfPatrol.hpp"
#include "bosses/WolfSteps.hpp"
#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"

void WolfMovement::describe(KindBuilder<WolfMovement>& k) {
    k.field("chaseSpeed", &WolfMovement::chaseSpeed)
        .field("stopDistance", &WolfMovement::stopDistance)
        .field("sightPoint", &WolfMovement::sightPoint)
        .field("sightDistance", &WolfMovement::sightDistance)
        .field("offset", &WolfMovement::offset)
        .field("isPlayer", &WolfMovement::isPlayer);
}

void WolfMovement::onCreate() {
    anim = object().getPartInChildren<Animator>();
    wolfPatrol = object().getScript<WolfPatrol>();
    if (WolfPatrol* patrol = wolfPatrol.get()) patrol->setEnabled(false);
}

void WolfMovement::onFirstFrame() {
    player = world().findWithTag("Player");
    directionOffset = offset;
}

void WolfMovement::onFrame() {
    // Without a player there is nothing to aim at: the wolf waits.
    const SceneObject* target = player.get();
    if (target == nullptr) return;
    const float ownY = object().position().y;
    const float playerX = target->position().x;
    if (isPlayerSeen(lookingDirection)) {
        // Never cleared, so a pursuit resumed after a patrol goes on searching even if sight is
        // lost again at once.
        playerWasSeen = true;
        runTowardsPoint({playerX, ownY}, stopDistance, chaseSpeed);
    } else if (playerWasSeen) {
        // The shift follows the facing: with an offset of 2 and the player at x 5, a wolf looking
        // left aims at 3 and one looking right at 7. The point moves with the player even while
        // unseen.
        runTowardsPoint({playerX - directionOffset, ownY}, stopDistance, chaseSpeed);
    }
}

bool WolfMovement::isPlayerSeen(Vec2 direction) {
    return wolf_steps::seesAlong(object(), sightPoint.get(), direction, sightDistance, isPlayer);
}

void WolfMovement::runTowardsPoint(Vec2 target, float stopDistance, float speed) {
    if (wolf_steps::gapTo(object(), target) > stopDistance) {
        wolf_steps::stepTowards(object(), target, speed);
        setAttacking(false);
    } else if (isPlayerSeen(lookingDirection)) {
        setAttacking(true);
    } else if (WolfPatrol* patrol = wolfPatrol.get()) {
        // (Without a patrol to take over, the pursuit stays on: the wolf stands at the search
        // point until it sees the player again.)
        patrol->setEnabled(true);
        setEnabled(false);
    }
    if (wolf_steps::mustTurn(object(), target, lookingDirection)) TurnAround();
}

void WolfMovement::TurnAround() {
    object().setLocalScale({-object().localScale().x, 1.0f, 1.0f});
    directionOffset = -directionOffset;
    lookingDirection =
        lookingDirection == wolf_steps::kLookLeft ? wolf_steps::kLookRight : wolf_steps::kLookLeft;
}

// Writes absolute values instead of flipping, so the result does not depend on which way the
// pursuit last faced.
void WolfMovement::Face(Vec2 direction) {
    if (direction == wolf_steps::kLookLeft) {
        directionOffset = offset;
        object().setLocalScale({1.0f, 1.0f, 1.0f});
    } else {
        directionOffset = -offset;
        object().setLocalScale({-1.0f, 1.0f, 1.0f});
    }
    lookingDirection = direction;
}

void WolfMovement::setAttacking(bool attacking) {
    if (Animator* a = anim.get()) a->setBool("Attacking", attacking);
}
