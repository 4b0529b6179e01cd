/*
 * Calls kindOf once for each of the twelve enemy script classes. Their headers are included
 * because kindOf is given the class itself as its template argument.
 */
#include "enemies/EnemyKinds.hpp"

#include "enemies/ActivateHunterWithCub.hpp"
#include "enemies/BushHidingHunter.hpp"
#include "enemies/ControlHealthBar.hpp"
#include "enemies/EnemyHealth.hpp"
#include "enemies/EnemyMovement.hpp"
#include "enemies/HunterController.hpp"
#include "enemies/HunterCrouch.hpp"
#include "enemies/HunterLongAttack.hpp"
#include "enemies/HunterShortAttack.hpp"
#include "enemies/HunterWithCub.hpp"
#include "enemies/ShowWhileEnemyInView.hpp"
#include "enemies/Spear.hpp"
#include "platform/Reflection.hpp"

// BuffaloController, which EnemyHealth looks up by kind name, is not registered here; when that
// lookup finds no kind, EnemyHealth skips its buffalo steps.
void registerEnemyKinds() {
    // Each enemy kind is added here as it is written: kindOf<Kind>();
    kindOf<EnemyHealth>();
    kindOf<ControlHealthBar>();
    kindOf<ShowWhileEnemyInView>();
    kindOf<EnemyMovement>();
    kindOf<HunterController>();
    kindOf<HunterShortAttack>();
    kindOf<HunterLongAttack>();
    kindOf<Spear>();
    kindOf<HunterCrouch>();
    kindOf<HunterWithCub>();
    kindOf<ActivateHunterWithCub>();
    kindOf<BushHidingHunter>();
}
