/*
 * Maps points between the world and two views of it: window pixels and interface canvas units.
 * Pixel conversions scale by unitsPerPixel, canvas ones by halfExtents. Both are worked out afresh
 * from orthographicSize and viewport, so a converted point holds only until those or the object's
 * position change.
 */
#include "platform/camera/Camera.hpp"

#include "platform/World.hpp"
#include "platform/ui/Widgets.hpp"

float Camera::unitsPerPixel() const {
    return viewport.h > 0.0f ? 2.0f * orthographicSize / viewport.h : 0.0f;
}

Vec2 Camera::halfExtents() const {
    // A viewport without height would divide by zero, so 16:9 stands in.
    const float aspect = viewport.h > 0.0f ? viewport.w / viewport.h : 16.0f / 9.0f;
    return {orthographicSize * aspect, orthographicSize};
}

Vec2 Camera::canvasToWorld(Vec2 canvas) const {
    const Vec2 half = halfExtents();
    const Vec2 centre = object().position().xy();
    const Vec2 size = canvasFor(viewport.w, viewport.h);
    return {centre.x + (canvas.x / size.x * 2 - 1) * half.x,
            centre.y + (canvas.y / size.y * 2 - 1) * half.y};
}

Vec2 Camera::worldToCanvas(Vec2 world) const {
    const Vec2 half = halfExtents();
    const Vec2 centre = object().position().xy();
    // Guards the divisions below: a view without extent sends every point to the canvas origin.
    if (half.x <= 0.0f || half.y <= 0.0f) return {0, 0};
    const Vec2 size = canvasFor(viewport.w, viewport.h);
    return {((world.x - centre.x) / half.x + 1) / 2 * size.x,
            ((world.y - centre.y) / half.y + 1) / 2 * size.y};
}

Vec3 Camera::screenToWorld(Vec3 screen) const {
    const Vec2 centre = object().position().xy();
    const float upp = unitsPerPixel();
    const float dx = screen.x - (viewport.x + viewport.w / 2);
    // Subtracted in reverse because screen y runs down: at size 5 in a 1080-pixel view, the top
    // edge gives 540, 5 units above centre.
    const float dy = (viewport.y + viewport.h / 2) - screen.y;
    return {centre.x + dx * upp, centre.y + dy * upp, screen.z};
}

Vec3 Camera::worldToScreen(Vec3 world) const {
    const Vec2 centre = object().position().xy();
    const float upp = unitsPerPixel();
    if (upp <= 0.0f) return {viewport.x, viewport.y, 0.0f};
    return {viewport.x + viewport.w / 2 + (world.x - centre.x) / upp,
            viewport.y + viewport.h / 2 - (world.y - centre.y) / upp, 0.0f};
}

Camera* Camera::main(const World& world) {
    Camera* first = nullptr;
    for (Camera* c : world.partsOf<Camera>()) {
        // An inactive object is passed over even when tagged, so null can come back although
        // cameras exist.
        if (!c->object().activeInScene()) continue;
        if (c->object().compareTag("MainCamera")) return c;
        if (first == nullptr) first = c;
    }
    return first;
}
