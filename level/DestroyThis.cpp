/*
 * Removes the whole object, not just this script, when "Destroy" is called.
 */
#include "level/DestroyThis.hpp"

void DestroyThis::describe(KindBuilder<DestroyThis>& k) {
    k.method("Destroy", &DestroyThis::Destroy);
}

void DestroyThis::Destroy() {
    world().destroy(object());
}
