/*
 * Runs the kind registration of each gameplay area in turn, so a single call covers player,
 * enemies, bosses, level, interface and environment.
 */
#include "app/registration/RegisterScripts.hpp"

#include "audio_ui/AudioUiKinds.hpp"
#include "bosses/BossKinds.hpp"
#include "enemies/EnemyKinds.hpp"
#include "environment/EnvironmentKinds.hpp"
#include "level/LevelKinds.hpp"
#include "player/PlayerKinds.hpp"

void registerGameScripts() {
    registerPlayerKinds();
    registerEnemyKinds();
    registerBossKinds();
    registerLevelKinds();
    registerAudioUiKinds();
    registerEnvironmentKinds();
}
