#include "environment/Parallax.hpp"

#include "platform/FieldCodec.hpp"

void Parallax::describe(KindBuilder<Parallax>& k) {
    k.field("cam", &Parallax::cam).field("parallaxEffect", &Parallax::parallaxEffect);
}

void Parallax::onFirstFrame() {
    startPosX = object().position().x;
}

void Parallax::onFrame() {
    // The camera's own x, not its travel since the start: a layer placed for a camera at 0
    // lines up wherever the scene begins.
    const SceneObject* camera = cam.get();
    if (camera == nullptr) return;
    Vec3 p = object().position();
    p.x = camera->position().x * parallaxEffect + startPosX;
    object().setPosition(p);
}
