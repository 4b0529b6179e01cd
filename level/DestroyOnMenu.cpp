/*
 * Compares the active scene's name every frame; the match is exact and case-sensitive.
 */
#include "level/DestroyOnMenu.hpp"

void DestroyOnMenu::onFrame() {
    if (world().activeSceneName() == "MainMenu") world().destroy(object());
}
