/*
 * Steps each follow rig in the world once per call, skipping rigs on inactive objects.
 */
#include "platform/camera/CameraModule.hpp"

#include "platform/World.hpp"
#include "platform/camera/FollowCamera.hpp"

void CameraModule::late(World& world, float scaledDelta) {
    for (FollowCamera* rig : world.partsOf<FollowCamera>())
        if (rig->object().activeInScene()) rig->follow(scaledDelta);
}
