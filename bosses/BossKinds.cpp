#include "bosses/BossKinds.hpp"

#include "platform/Reflection.hpp"

void registerBossKinds() {
    // Each boss kind is added here as it is written: kindOf<Kind>();
}
