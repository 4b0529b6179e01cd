#pragma once
// The bosses find their animation controller on their own object or, where the graphics sit on
// a child, on the first one below it (depth first, children in order).

#include "platform/Engine.hpp"

inline Animator* animatorOnOrBelow(const SceneObject& object) {
    if (Animator* a = object.getPart<Animator>()) return a;
    for (const SceneObject* child : object.children())
        if (Animator* a = animatorOnOrBelow(*child)) return a;
    return nullptr;
}
