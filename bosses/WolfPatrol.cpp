#include "bosses/WolfPatrol.hpp"

#include "bosses/WolfMovement.hpp"
#include "bosses/WolfSteps.hpp"
#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"

namespace {
// World units either side of the player's x where the patrol turns: about a screen's half
// width, so the patrolling wolf keeps crossing the ground where the player was last seen.
constexpr float kPatrolHalfStretch = 7.0f;
}  // namespace

void WolfPatrol::describe(KindBuilder<WolfPatrol>& k) {
    k.field("sightPoint", &WolfPatrol::sightPoint)
        .field("sightDistance", &WolfPatrol::sightDistance)
        .field("isPlayer", &WolfPatrol::isPlayer)
        .field("stopDistance", &WolfPatrol::stopDistance)
        .field("speed", &WolfPatrol::speed);
}

void WolfPatrol::onCreate() {
    wolfMovement = object().getScript<WolfMovement>();
}

void WolfPatrol::onEnable() {
    player = world().findWithTag("Player");
    lookingDirection =
        object().localScale().x > 0.0f ? wolf_steps::kLookLeft : wolf_steps::kLookRight;
    TurnAround();
    // Without a player the stretch is centred on the wolf itself.
    const SceneObject* p = player.get();
    const float centreX = p != nullptr ? p->position().x : object().position().x;
    const float ownY = object().position().y;
    patrolPoints[0] = {centreX - kPatrolHalfStretch, ownY};
    patrolPoints[1] = {centreX + kPatrolHalfStretch, ownY};
}

void WolfPatrol::onFrame() {
    bool handedOver = false;
    if (isPlayerSeen(lookingDirection)) {
        // Without a pursuit to take over, the patrol goes on.
        if (WolfMovement* pursuit = wolfMovement.get()) {
            pursuit->setEnabled(true);
            pursuit->Face(lookingDirection);
            setEnabled(false);
            handedOver = true;
        }
    }
    // The hand-over frame still takes its patrol step, but the facing now belongs to the
    // pursuit: a patrol turn after `Face` left the wolf with its jaws away from the player it
    // had just seen, and its sight ray behind its back, for the rest of the fight.
    MoveTowardsPoint(patrolPoints[currentPatrolPoint], stopDistance, speed, !handedOver);
}

bool WolfPatrol::isPlayerSeen(Vec2 direction) {
    return wolf_steps::seesAlong(object(), sightPoint.get(), direction, sightDistance, isPlayer);
}

void WolfPatrol::MoveTowardsPoint(Vec2 target, float stopDistance, float speed, bool mayTurn) {
    if (wolf_steps::gapTo(object(), target) > stopDistance)
        wolf_steps::stepTowards(object(), target, speed);
    else
        currentPatrolPoint = currentPatrolPoint == 0 ? 1 : 0;
    if (mayTurn && wolf_steps::mustTurn(object(), target, lookingDirection)) TurnAround();
}

void WolfPatrol::TurnAround() {
    object().setLocalScale({-object().localScale().x, 1.0f, 1.0f});
    lookingDirection =
        lookingDirection == wolf_steps::kLookLeft ? wolf_steps::kLookRight : wolf_steps::kLookLeft;
}
