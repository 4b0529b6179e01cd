/*
 * Compares the hints up now with those up after the last frame, and switches off the rest when one
 * has just come up.
 */
#include "level/NewestHintOnly.hpp"

#include "platform/FieldCodec.hpp"

void NewestHintOnly::describe(KindBuilder<NewestHintOnly>& k) {
    k.field("hints", &NewestHintOnly::hints);
}

void NewestHintOnly::onFrame() {
    // Starts out all false, so a hint already up in the first frame counts as new.
    wereShown.resize(hints.size(), false);
    if (const std::size_t newest = newestShown(); newest < hints.size())
        for (std::size_t i = 0; i < hints.size(); ++i)
            if (i != newest && shown(i)) hints[i].get()->setActive(false);
    // Recorded after the switching off, so a hint sent away counts as new when it returns.
    for (std::size_t i = 0; i < hints.size(); ++i) wereShown[i] = shown(i);
}

bool NewestHintOnly::shown(std::size_t hint) const {
    const SceneObject* o = hints[hint].get();
    return o != nullptr && o->activeInScene();
}

std::size_t NewestHintOnly::newestShown() const {
    // Counts down, so if hints 1 and 3 come up together, 3 wins.
    for (std::size_t i = hints.size(); i-- > 0;)
        if (shown(i) && !wereShown[i]) return i;
    return hints.size();
}
