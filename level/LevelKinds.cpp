/*
 * Calls kindOf once for each level flow script class and drops the result, since the call itself
 * is what matters here. The class is a template argument, so its header must be included above. A
 * new kind therefore needs both an include and a line in the list.
 */
#include "level/LevelKinds.hpp"

#include "level/ActivateCinematic.hpp"
#include "level/ActivateOnUpdate.hpp"
#include "level/ChangeCamSettings.hpp"
#include "level/ChangeLevelOnEnter.hpp"
#include "level/ChangeObjectOnStart.hpp"
#include "level/ChangeScene.hpp"
#include "level/ChangeTimeScale.hpp"
#include "level/DestroyOnMenu.hpp"
#include "level/DestroyThis.hpp"
#include "level/DisableOnEnemiesDead.hpp"
#include "level/DontDestroyOnload.hpp"
#include "level/Ending.hpp"
#include "level/EventsOnce.hpp"
#include "level/ManagerDonDestroy.hpp"
#include "level/MoveLeftCinematic.hpp"
#include "level/NewestHintOnly.hpp"
#include "level/Test.hpp"
#include "level/TimeScaleNormal.hpp"
#include "level/Timer.hpp"
#include "level/TriggerEvents.hpp"
#include "level/loadScene.hpp"
#include "platform/Reflection.hpp"

void registerLevelKinds() {
    kindOf<ChangeScene>();
    kindOf<loadScene>();
    kindOf<ChangeLevelOnEnter>();
    kindOf<ChangeTimeScale>();
    kindOf<DestroyOnMenu>();
    // Kinds without a describe, such as DontDestroyOnload below, are listed too: they have no
    // fields to set but still carry a kindName.
    kindOf<DestroyThis>();
    kindOf<DontDestroyOnload>();
    kindOf<EventsOnce>();
    kindOf<ManagerDonDestroy>();
    kindOf<Test>();
    kindOf<TimeScaleNormal>();
    // The class sits in a nested namespace, yet its kindName is plain "Timer".
    kindOf<Tolvaren::Assets::Scripts::Utility::Timer>();
    kindOf<TriggerEvents>();
    kindOf<ActivateCinematic>();
    kindOf<ActivateOnUpdate>();
    kindOf<ChangeCamSettings>();
    kindOf<ChangeObjectOnStart>();
    kindOf<DisableOnEnemiesDead>();
    kindOf<Ending>();
    kindOf<MoveLeftCinematic>();
    kindOf<NewestHintOnly>();
}
