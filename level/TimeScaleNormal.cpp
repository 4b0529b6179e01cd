/*
 * Sets the speed once, on the first frame, so a later change in the scene stands.
 */
#include "level/TimeScaleNormal.hpp"

void TimeScaleNormal::onFirstFrame() {
    world().setTimeScale(1.0f);
}
