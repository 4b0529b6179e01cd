/*
 * A level that leaves timeScale out gets 0, and so starts paused.
 */
#include "level/ChangeTimeScale.hpp"

#include "platform/FieldCodec.hpp"

void ChangeTimeScale::describe(KindBuilder<ChangeTimeScale>& k) {
    k.field("timeScale", &ChangeTimeScale::timeScale);
}

void ChangeTimeScale::onFirstFrame() {
    world().setTimeScale(timeScale);
}
