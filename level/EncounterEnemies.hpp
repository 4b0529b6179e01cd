#pragma once
// The test shared by the fight gates: an encounter is over once none of its enemies' objects
// exists any more. Dead enemies are removed by their health script a moment after dying, so
// "gone" means destroyed, not merely switched off.

#include <vector>

#include "platform/Handle.hpp"
#include "platform/SceneObject.hpp"

/// True when no entry refers to an existing object; an empty list is an encounter already won,
/// and an entry the level data left empty stands for no enemy at all.
inline bool everyEnemyGone(const std::vector<Handle<SceneObject>>& enemies) {
    for (const Handle<SceneObject>& enemy : enemies)
        if (enemy) return false;
    return true;
}
