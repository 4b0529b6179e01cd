#include "environment/EnvironmentKinds.hpp"

#include "platform/Reflection.hpp"

void registerEnvironmentKinds() {
    // Each environment kind is added here as it is written: kindOf<Kind>();
}
