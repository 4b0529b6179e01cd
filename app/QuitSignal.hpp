#pragma once
// SIGTERM and SIGINT end every run mode cleanly, at the end of the frame they arrive in. SDL's
// own handlers would turn them into a window-close event that a headless run never reads.

/// Installs the handlers; call before any SDL subsystem starts.
void catchQuitSignals();
/// True once SIGTERM or SIGINT has arrived.
[[nodiscard]] bool quitSignalled();
