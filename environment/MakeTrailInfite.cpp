#include "environment/MakeTrailInfite.hpp"

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"

namespace {
// Seconds a trail point lives: far longer than anyone stays in a scene, so nothing fades.
constexpr float kPermanentTrailSeconds = 99999.0f;
}  // namespace

void MakeTrailInfite::describe(KindBuilder<MakeTrailInfite>& k) {
    k.field("trail", &MakeTrailInfite::trail);
}

void MakeTrailInfite::onFirstFrame() {
    if (TrailRenderer* t = trail.get()) t->time = kPermanentTrailSeconds;
}
