#include "bosses/WolfBossMidHealth.hpp"

#include "enemies/EnemyHealth.hpp"
#include "platform/FieldCodec.hpp"

namespace {
// Hit points left at which the wolf's dialog appears: one bite before the last.
constexpr int kDialogHealth = 2;
}  // namespace

void WolfBossMidHealth::describe(KindBuilder<WolfBossMidHealth>& k) {
    k.field("dialog", &WolfBossMidHealth::dialog);
}

void WolfBossMidHealth::onCreate() {
    healthScript = object().getScript<EnemyHealth>();
}

void WolfBossMidHealth::onFrame() {
    const EnemyHealth* health = healthScript.get();
    if (health == nullptr || health->getCurrentHealth() != kDialogHealth) return;
    // Set again every frame: something that hides the dialog meanwhile does not win.
    if (SceneObject* shown = dialog.get()) shown->setActive(true);
}
