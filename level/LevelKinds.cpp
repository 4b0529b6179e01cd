#include "level/LevelKinds.hpp"

#include "level/ChangeScene.hpp"
#include "level/loadScene.hpp"
#include "platform/Reflection.hpp"

void registerLevelKinds() {
    kindOf<ChangeScene>();
    kindOf<loadScene>();
}
