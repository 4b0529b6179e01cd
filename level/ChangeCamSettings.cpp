#include "level/ChangeCamSettings.hpp"

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"

namespace {
// Seconds the camera lags behind the player along x: enough to feel the run's pace without
// losing sight of what lies ahead.
constexpr float kHorizontalDamping = 0.3f;
}  // namespace

void ChangeCamSettings::describe(KindBuilder<ChangeCamSettings>& k) {
    k.field("cameraRig", &ChangeCamSettings::cameraRig);
}

// A level without a rig keeps whatever camera it has.
void ChangeCamSettings::onFirstFrame() {
    if (FollowCamera* rig = cameraRig.get()) rig->damping.x = kHorizontalDamping;
}
