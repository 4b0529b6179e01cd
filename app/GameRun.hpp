#pragma once
// The executable's run modes. Each returns the process exit code.

#include <memory>
#include <string>

#include "app/RunOptions.hpp"

int runHeadless(const RunOptions& options);
int runWindow(const RunOptions& options);
int runCheck(const RunOptions& options, const std::string& path);
