/*
 * Marks the object on the script's first frame, not at its creation.
 */
#include "level/DontDestroyOnload.hpp"

void DontDestroyOnload::onFirstFrame() {
    object().setSurvivesSceneLoads();
}
