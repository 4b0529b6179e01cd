#include "enemies/EnemyKinds.hpp"

#include "enemies/ControlHealthBar.hpp"
#include "enemies/EnemyHealth.hpp"
#include "platform/Reflection.hpp"

void registerEnemyKinds() {
    // Each enemy kind is added here as it is written: kindOf<Kind>();
    kindOf<EnemyHealth>();
    kindOf<ControlHealthBar>();
}
