#include "app/registration/RegisterScripts.hpp"

#include "platform/Reflection.hpp"

void registerGameScripts() {
    // Each gameplay kind is added here as it is written: kindOf<Kind>();
}
