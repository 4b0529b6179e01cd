/*
 * Fans each line out to standard error, an optional file and the live captures, whose settings sit
 * in one shared state object.
 */
#include "platform/Log.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

namespace {
struct Sinks {
    bool toStderr = true;
    std::unique_ptr<std::ofstream> file;
    std::vector<devlog::Capture*> captures;
};
// Built on first call, so logging during another file's static initialisation finds it ready.
Sinks& sinks() {
    static Sinks s;
    return s;
}
}  // namespace

void devLog(std::string_view line) {
    Sinks& s = sinks();
    if (s.toStderr) std::cerr << line << '\n';
    if (s.file) *s.file << line << '\n' << std::flush;
    for (devlog::Capture* c : s.captures) c->lines_.emplace_back(line);
}

namespace devlog {
bool openFile(const std::string& path) {
    auto file = std::make_unique<std::ofstream>(path, std::ios::trunc);
    // On failure the sink already in use, if there is one, stays in place.
    if (!*file) return false;
    sinks().file = std::move(file);
    return true;
}

void setStderr(bool on) { sinks().toStderr = on; }

Capture::Capture() { sinks().captures.push_back(this); }
// Without this, devLog would write through a dangling pointer once the capture is gone.
Capture::~Capture() { std::erase(sinks().captures, this); }

bool Capture::contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

int Capture::count(std::string_view exactLine) const {
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), exactLine));
}
}  // namespace devlog
