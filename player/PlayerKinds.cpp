/*
 * Passes the ten player script kinds to kindOf, one line each, so a script added to the player
 * needs its own line here before level data can name it.
 */
#include "player/PlayerKinds.hpp"

#include "platform/Reflection.hpp"
#include "player/Attack.hpp"
#include "player/CharacterController2D.hpp"
#include "player/EatBerries.hpp"
#include "player/HealthBar.hpp"
#include "player/HideBush.hpp"
#include "player/OnDestroySpawnObject.hpp"
#include "player/OpenDrums.hpp"
#include "player/PlayerController.hpp"
#include "player/PlayerHealth.hpp"
#include "player/PlayerMovement.hpp"

void registerPlayerKinds() {
    kindOf<PlayerMovement>();
    kindOf<CharacterController2D>();
    kindOf<PlayerHealth>();
    kindOf<HealthBar>();
    kindOf<PlayerController>();
    kindOf<HideBush>();
    kindOf<EatBerries>();
    kindOf<OnDestroySpawnObject>();
    kindOf<OpenDrums>();
    kindOf<Attack>();
}
