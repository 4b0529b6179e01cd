#pragma once
// The development log: plain text lines to standard error and, if asked, to a file. Gameplay
// writes the few lines the game is known for ("instantDeath", "Player Died" ...); the engine adds
// its own errors (unknown scene, unknown method) in the same plain form.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// Writes one line (no newline needed) to every log sink.
void devLog(std::string_view line);

namespace devlog {
/// Also append every line to this file (truncated when opened). Returns false if it cannot be opened.
bool openFile(const std::string& path);
/// Standard error on or off (tests silence it; the file and captures still get the lines).
void setStderr(bool on);

/// Collects every line written while it lives; used by tests and the headless runner.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
    [[nodiscard]] bool contains(std::string_view fragment) const;
    [[nodiscard]] int count(std::string_view exactLine) const;

private:
    friend void ::devLog(std::string_view line);
    std::vector<std::string> lines_;
};
}  // namespace devlog
