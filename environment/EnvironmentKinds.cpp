/*
 * Calls kindOf once for each environment script type, purely for its effect, since the results are
 * dropped. A new script kind in this folder needs its include and its own line here.
 */
#include "environment/EnvironmentKinds.hpp"

#include "environment/ActivateTrailAfterTime.hpp"
#include "environment/CreeperLight.hpp"
#include "environment/Darkness.hpp"
#include "environment/DustCloud.hpp"
#include "environment/FollowCursor.hpp"
#include "environment/MakeTrailInfite.hpp"
#include "environment/Parallax.hpp"
#include "environment/Thorns.hpp"
#include "environment/TrailManager.hpp"
#include "platform/Reflection.hpp"

void registerEnvironmentKinds() {
    kindOf<CreeperLight>();
    kindOf<Darkness>();
    kindOf<DustCloud>();
    kindOf<Parallax>();
    kindOf<FollowCursor>();
    kindOf<TrailManager>();
    kindOf<MakeTrailInfite>();
    kindOf<ActivateTrailAfterTime>();
    kindOf<Thorns>();
}
