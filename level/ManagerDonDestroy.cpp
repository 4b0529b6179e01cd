/*
 * Settles at creation which manager stays: an empty shared handle is claimed, while one held by
 * another instance makes the newcomer destroy its object.
 */
#include "level/ManagerDonDestroy.hpp"

Handle<ManagerDonDestroy> ManagerDonDestroy::managerDon;

void ManagerDonDestroy::onCreate() {
    object().setSurvivesSceneLoads();
    if (managerDon.get() == nullptr) {
        managerDon = Handle<ManagerDonDestroy>(this);
    } else if (managerDon.get() != this) {
        world().destroy(object());
    }
}
