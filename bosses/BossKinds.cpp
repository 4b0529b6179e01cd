/*
 * Registers the buffalo, wolf and chief scripts, and the timer that holds the chief back, through
 * one kindOf call each. The headers are all included because kindOf takes the class itself as its
 * template argument.
 */
#include "bosses/BossKinds.hpp"

#include "bosses/ActivateScriptsAfterTime.hpp"
#include "bosses/BuffaloAttack.hpp"
#include "bosses/BuffaloCharge.hpp"
#include "bosses/BuffaloController.hpp"
#include "bosses/BuffaloDestroyBushes.hpp"
#include "bosses/BuffaloHeadAttack.hpp"
#include "bosses/Chief.hpp"
#include "bosses/ChiefAboveSpin.hpp"
#include "bosses/ChiefController.hpp"
#include "bosses/ChiefFrontAttack.hpp"
#include "bosses/WolfAttack.hpp"
#include "bosses/WolfBossDefeated.hpp"
#include "bosses/WolfBossMidHealth.hpp"
#include "bosses/WolfMovement.hpp"
#include "bosses/WolfPatrol.hpp"
#include "platform/Reflection.hpp"

// A new kind needs both its header above and a line here; a forgotten line still compiles, but
// leaves the kind unregistered by this function.
void registerBossKinds() {
    // Each boss kind is added here as it is written: kindOf<Kind>();
    kindOf<BuffaloCharge>();
    kindOf<BuffaloController>();
    kindOf<BuffaloHeadAttack>();
    kindOf<BuffaloAttack>();
    kindOf<BuffaloDestroyBushes>();
    kindOf<WolfMovement>();
    kindOf<WolfPatrol>();
    kindOf<WolfAttack>();
    kindOf<WolfBossMidHealth>();
    kindOf<WolfBossDefeated>();
    kindOf<ChiefController>();
    kindOf<ChiefAboveSpin>();
    kindOf<ChiefFrontAttack>();
    kindOf<Chief>();
    kindOf<ActivateScriptsAfterTime>();
}
