#include "enemies/EnemyKinds.hpp"

#include "platform/Reflection.hpp"

void registerEnemyKinds() {
    // Each enemy kind is added here as it is written: kindOf<Kind>();
}
