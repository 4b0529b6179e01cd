#pragma once
// The executable's run modes. Each returns the process exit code.

#include <memory>
#include <string>

#include "app/RunOptions.hpp"

class World;

/// Builds the engine from the content: a World with the project's physics step, its modules
/// (physics, presentation, input, interface, audio, cutscenes) and the scene registry.
/// Returns null (after logging why) when the content has no playable scene.
std::unique_ptr<World> setUpGame(const RunOptions& options, bool headless);

int runHeadless(const RunOptions& options);
int runWindow(const RunOptions& options);
int runCheck(const RunOptions& options, const std::string& path);
