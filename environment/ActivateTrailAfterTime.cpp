/*
 * Finds the trail on its own object at creation, then on the first frame schedules by name the
 * call that enables it.
 */
#include "environment/ActivateTrailAfterTime.hpp"

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"

void ActivateTrailAfterTime::describe(KindBuilder<ActivateTrailAfterTime>& k) {
    k.field("timeToWait", &ActivateTrailAfterTime::timeToWait)
        .method("Activate", &ActivateTrailAfterTime::Activate);
}

void ActivateTrailAfterTime::onCreate() {
    trail = object().getPart<TrailRenderer>();
}

void ActivateTrailAfterTime::onFirstFrame() {
    callAfter("Activate", timeToWait);
}

void ActivateTrailAfterTime::Activate() {
    // Enabled is only set to true here, so the wait shows only on a trail that starts out
    // disabled.
    if (TrailRenderer* t = trail.get()) t->enabled = true;
}
