#pragma once
// A command run as a user's shell runs it: its exit status and what it printed.

#include <cstdio>
#include <string>

struct ShellRun {
    /// As pclose gives it: 0 for a clean exit, -1 when the shell could not start.
    int status = -1;
    std::string output;
};

/// Runs `command` through /bin/sh; `output` is its standard output (add 2>&1 for stderr too).
inline ShellRun runInShell(const std::string& command) {
    ShellRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
    run.status = pclose(pipe);
    return run;
}
