/*
 * The handlers only set a volatile sig_atomic_t, a write that is allowed inside a signal handler,
 * and the run loops poll it between frames.
 */
#include "app/QuitSignal.hpp"

#include <SDL.h>

#include <csignal>

namespace {
volatile std::sig_atomic_t signalled = 0;

extern "C" void noteQuitSignal(int /*signal*/) {
    signalled = 1;
}
}  // namespace

void catchQuitSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::signal(SIGTERM, noteQuitSignal);
    std::signal(SIGINT, noteQuitSignal);
}

bool quitSignalled() {
    return signalled != 0;
}
