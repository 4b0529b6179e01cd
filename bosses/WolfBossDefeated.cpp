#include "bosses/WolfBossDefeated.hpp"

#include "enemies/EnemyHealth.hpp"
#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "player/PlayerController.hpp"

void WolfBossDefeated::describe(KindBuilder<WolfBossDefeated>& k) {
    k.field("Cinematic3", &WolfBossDefeated::Cinematic3)
        .method("DestroyThis", &WolfBossDefeated::DestroyThis);
}

void WolfBossDefeated::onCreate() {
    if (EnemyHealth* health = object().getScript<EnemyHealth>()) {
        // The handler is never removed: the wolf dies once. It checks that this script still
        // exists, so a script removed before the death is not called.
        const Handle<WolfBossDefeated> self(this);
        health->OnEnemyDie.add([self](EnemyHealth* sender, const NoArgs& e) {
            if (WolfBossDefeated* me = self.get()) me->OnWolfDied(sender, e);
        });
    }
    if (SceneObject* cutscene = Cinematic3.get()) cutscene->setActive(false);
    if (SceneObject* player = world().find("Player"))
        playerController = player->getScript<PlayerController>();
}

void WolfBossDefeated::OnWolfDied(EnemyHealth* /*sender*/, const NoArgs& /*e*/) {
    if (SceneObject* cutscene = Cinematic3.get()) cutscene->setActive(true);
    PlayerController* controller = playerController.get();
    if (controller == nullptr) return;
    controller->DisableScripts();
    if (Rigidbody* body = controller->object().getPart<Rigidbody>())
        body->setBodyType(BodyType::Static);
}

void WolfBossDefeated::DestroyThis() {
    world().destroy(object());
}
