/*
 * Moves the follow rigs of active objects once per frame, passing on the scaled frame time, so a
 * zero time scale leaves them still.
 */
#include "platform/camera/CameraModule.hpp"

#include "platform/World.hpp"
#include "platform/camera/FollowCamera.hpp"

void CameraModule::late(World& world, float scaledDelta) {
    for (SceneObject* o : world.allObjects()) {
        if (!o->activeInScene()) continue;
        if (FollowCamera* rig = o->getPart<FollowCamera>()) rig->follow(scaledDelta);
    }
}
