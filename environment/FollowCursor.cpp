#include "environment/FollowCursor.hpp"

#include "platform/Engine.hpp"

void FollowCursor::onFrame() {
    // A scene without a camera or input has no pointer to follow: the object stays put.
    const Camera* camera = Camera::main(world());
    const Input* input = world().module<Input>();
    if (camera == nullptr || input == nullptr) return;
    const Vec2 under = camera->canvasToWorld(input->pointerPosition());
    object().setPosition({under.x, under.y, 0.0f});
}
