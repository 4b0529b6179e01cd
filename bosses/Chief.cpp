/*
 * Turns the chief by the side the player stands on and strikes while the player is within a circle
 * around attackDetection. Each frame handles the turn, then the strike, then the push kept for the
 * next strike. The player, their health and the animator are looked up once, in onCreate.
 */
#include "bosses/Chief.hpp"

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "player/PlayerHealth.hpp"

void Chief::describe(KindBuilder<Chief>& k) {
    k.field("attackDetection", &Chief::attackDetection)
        .field("radius", &Chief::radius)
        .field("isPlayer", &Chief::isPlayer)
        .field("damage", &Chief::damage)
        .field("launchForceX", &Chief::launchForceX)
        .field("launchForce", &Chief::launchForce)
        .field("turnAroundDelay", &Chief::turnAroundDelay)
        .field("attackRate", &Chief::attackRate)
        .method("turnRight", &Chief::turnRight);
}

void Chief::onCreate() {
    player = world().find("Player");
    if (SceneObject* p = player.get()) playerHealth = p->getScript<PlayerHealth>();
    anim = object().getPart<Animator>();
}

void Chief::onFrame() {
    const SceneObject* target = player.get();
    const float chiefX = object().position().x;
    if (target != nullptr) {
        const float playerX = target->position().x;
        // The flag lets the delayed turn be asked for once per crossing instead of on every frame;
        // the player passing to the left clears it. At equal x neither branch runs.
        if (chiefX < playerX && !turned) {
            callAfter("turnRight", turnAroundDelay);
            turned = true;
        } else if (chiefX > playerX) {
            turnLeft();
            turned = false;
        }
    }
    sinceStrike += world().deltaTime();
    // An attackRate of 2 asks for 2 seconds since the last strike; zero or less drops the wait, so
    // the chief strikes on each frame in reach.
    if (inAttackRadius() && (attackRate <= 0.0f || sinceStrike >= attackRate)) {
        Attack();
        sinceStrike = 0.0f;
    }
    // Rewritten after the strike: a strike pushes the way the player stood on the last frame.
    if (target != nullptr) {
        const float playerX = target->position().x;
        launchForce.x = static_cast<float>(chiefX < playerX ? -launchForceX : launchForceX);
    }
}

void Chief::turnLeft() {
    object().setLocalScale({1.0f, 1.0f, 0.0f});
}

void Chief::turnRight() {
    object().setLocalScale({-1.0f, 1.0f, 0.0f});
}

// Without a centre or a physics module nothing counts as in reach.
bool Chief::inAttackRadius() const {
    const SceneObject* centre = attackDetection.get();
    Physics* physics = world().module<Physics>();
    if (centre == nullptr || physics == nullptr) return false;
    return physics->overlapCircle(centre->position().xy(), radius, isPlayer) != nullptr;
}

// The animation plays even when there is no player health to hurt.
void Chief::Attack() {
    if (PlayerHealth* health = playerHealth.get())
        health->takeDamage(damage, true, launchForce, false);
    if (Animator* a = anim.get()) a->setTrigger("Attack");
}
