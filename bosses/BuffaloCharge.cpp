#include "bosses/BuffaloCharge.hpp"

#include "enemies/EnemyHealth.hpp"
#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"

namespace {
// Hit points at or below which the wounded buffalo charges back and forth without waiting to
// see the player.
constexpr int kFrenzyHealth = 1;

Vec2 moveTowards(Vec2 from, Vec2 to, float maxStep) {
    const Vec2 gap = to - from;
    const float distance = gap.length();
    if (distance <= maxStep || distance == 0.0f) return to;
    return from + gap / distance * maxStep;
}
}  // namespace

void BuffaloCharge::describe(KindBuilder<BuffaloCharge>& k) {
    k.field("startSightDistance", &BuffaloCharge::startSightDistance)
        .field("normalSightDistance", &BuffaloCharge::normalSightDistance)
        .field("isPlayer", &BuffaloCharge::isPlayer)
        .field("sightPoint", &BuffaloCharge::sightPoint)
        .field("stopDistance", &BuffaloCharge::stopDistance)
        .field("speed", &BuffaloCharge::speed)
        .field("offset", &BuffaloCharge::offset)
        .method("TurnAround", &BuffaloCharge::TurnAround)
        .method("setStartMoving", &BuffaloCharge::setStartMoving);
}

void BuffaloCharge::onCreate() {
    anim = object().getPartInChildren<Animator>();
}

void BuffaloCharge::onFirstFrame() {
    player = world().findWithTag("Player");
    directionOffset = offset;
    sightDistance = startSightDistance;
}

void BuffaloCharge::onFrame() {
    Animator* a = anim.get();
    if (isPlayerSeen(lookingDirection)) {
        startMoving = true;
        if (a != nullptr) a->setBool("ShakeHead", false);
        if (!startedChasing) {
            if (a != nullptr) a->setTrigger("EmergeFromDark");
            startedChasing = true;
        }
    } else if (a != nullptr) {
        a->setBool("ShakeHead", true);
    }
    if (!startMoving && mayStandStill()) return;
    // With no player in the level there is nothing to run at: the buffalo keeps its place.
    const SceneObject* target = player.get();
    if (target == nullptr) return;
    if (a != nullptr) a->setBool("Running", true);
    runTowardsPoint({target->position().x - directionOffset, object().position().y}, stopDistance,
                    speed);
    sightDistance = normalSightDistance;
}

bool BuffaloCharge::mayStandStill() const {
    // A buffalo without hit points to read is taken as unhurt: it waits to see the player.
    const EnemyHealth* health = object().getScript<EnemyHealth>();
    return health == nullptr || health->getCurrentHealth() > kFrenzyHealth;
}

bool BuffaloCharge::isPlayerSeen(Vec2 direction) {
    // With no eye to look from, the buffalo sees nothing and stays in the dark.
    const SceneObject* eye = sightPoint.get();
    Physics* physics = world().module<Physics>();
    if (eye == nullptr || physics == nullptr) return false;
    return physics->raycast(eye->position().xy(), direction, sightDistance, isPlayer, &object())
        .has_value();
}

void BuffaloCharge::runTowardsPoint(Vec2 target, float stopDistance, float speed) {
    // The run keeps to the buffalo's own height: only the target's x counts.
    const Vec2 here = object().position().xy();
    const Vec2 aim{target.x, here.y};
    if (Vec2::distance(here, aim) > stopDistance) {
        const Vec2 next = moveTowards(here, aim, speed * world().deltaTime());
        object().setPosition({next.x, next.y, 0.0f});
        return;
    }
    startMoving = false;
    TurnAround();
}

void BuffaloCharge::TurnAround() {
    const Vec3 scale = object().localScale();
    object().setLocalScale({-scale.x, scale.y, 1.0f});
    directionOffset = -directionOffset;
    if (lookingDirection == Vec2{1.0f, 0.0f})
        lookingDirection = {-1.0f, 0.0f};
    else if (lookingDirection == Vec2{-1.0f, 0.0f})
        lookingDirection = {1.0f, 0.0f};
}

void BuffaloCharge::setStartMoving(bool startMoving) {
    this->startMoving = startMoving;
}
