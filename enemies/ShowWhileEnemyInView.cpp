/*
 * Each frame a camera test resets or advances one timer, and that timer, with a separate check for
 * living enemies, decides whether the target object is active. Both checks share one test of what
 * counts as alive. Only the timer carries over between frames.
 */
#include "enemies/ShowWhileEnemyInView.hpp"

#include <cmath>

#include "enemies/EnemyHealth.hpp"
#include "platform/FieldCodec.hpp"
#include "platform/camera/Camera.hpp"

namespace {
// World units beyond the screen's edge at which an enemy still counts as in view: its body
// reaches about that far from the point it stands on.
constexpr float kBodyReach = 1.0f;
}  // namespace

void ShowWhileEnemyInView::describe(KindBuilder<ShowWhileEnemyInView>& k) {
    k.field("shown", &ShowWhileEnemyInView::shown)
        .field("enemies", &ShowWhileEnemyInView::enemies)
        .field("lingerTime", &ShowWhileEnemyInView::lingerTime);
}

void ShowWhileEnemyInView::onFrame() {
    // The timer starts at infinity and adding to it changes nothing, so no finite linger shows the
    // bar before a first sighting.
    sinceSeen = anyAliveInView() ? 0.0f : sinceSeen + world().deltaTime();
    // Asking for a living enemy separately hides the bar at the last death, without waiting out
    // the linger.
    const bool show = anyAlive() && sinceSeen <= lingerTime;
    SceneObject* target = shown.get();
    if (target != nullptr && target->activeSelf() != show) target->setActive(show);
}

bool ShowWhileEnemyInView::alive(const EnemyHealth* enemy) {
    return enemy != nullptr && enemy->object().activeInScene() && enemy->getCurrentHealth() > 0;
}

bool ShowWhileEnemyInView::anyAlive() const {
    for (const Handle<EnemyHealth>& enemy : enemies)
        if (alive(enemy.get())) return true;
    return false;
}

bool ShowWhileEnemyInView::anyAliveInView() const {
    const Camera* camera = Camera::main(world());
    if (camera == nullptr) return false;
    const Vec2 eye = camera->object().position().xy();
    // Half extents of 8 by 5 give a reach of 9 by 6, so an enemy 8.5 units sideways still counts.
    const Vec2 reach = camera->halfExtents() + Vec2{kBodyReach, kBodyReach};
    for (const Handle<EnemyHealth>& enemy : enemies) {
        const EnemyHealth* e = enemy.get();
        if (!alive(e)) continue;
        const Vec2 at = e->object().position().xy();
        if (std::fabs(at.x - eye.x) <= reach.x && std::fabs(at.y - eye.y) <= reach.y) return true;
    }
    return false;
}
