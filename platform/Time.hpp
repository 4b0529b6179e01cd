#pragma once
// The game's clock as scripts read it.

#include <cstdint>

struct GameTime {
    /// Global time scale; 1 is normal speed, 0 stops physics, animation and timed waits.
    float timeScale = 1.0f;
    /// Real seconds this frame covers (clamped to 0.1 s; 1/60 s headless).
    float unscaledDelta = 0.0f;
    /// The frame's elapsed game time: unscaledDelta x timeScale. Inside a physics step this is
    /// the step length instead, so per-step code can use it unchanged.
    float delta = 0.0f;
    /// Length of one physics step in seconds (project settings, default 0.02).
    float fixedDelta = 0.02f;
    /// Scaled game seconds since the program started.
    double time = 0.0;
    /// Real seconds since the program started.
    double unscaledTime = 0.0;
    std::uint64_t frame = 0;
    bool inPhysicsStep = false;
};
