#pragma once
// The executable's run modes. Each returns the process exit code.

#include <string>

#include "app/RunOptions.hpp"

class World;

/// Builds the engine: the World with its modules and the scene registry from the content.
/// Returns false (after logging why) when the content cannot be used.
bool setUpGame(World& world, const RunOptions& options);

int runHeadless(const RunOptions& options);
int runWindow(const RunOptions& options);
int runCheck(const RunOptions& options, const std::string& path);
