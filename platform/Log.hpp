#pragma once
// The development log: plain text lines to standard error and, if asked, to a file. Gameplay
// writes the few lines the game is known for ("instantDeath", "Player Died" ...); the engine adds
// its own errors (unknown scene, unknown method) in the same plain form.
//
// Hunters write a line each a frame, so the lines are held and written together: at the end of
// every frame (the run modes call devlog::endFrame) and when the program stops, by leaving main
// or through std::terminate. With no sink and no capture a line costs nothing.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// Writes one line (no newline needed) to every log sink: to captures at once, to standard
/// error and the file at the next flush.
void devLog(std::string_view line);

namespace devlog {
struct Sinks;

/// A line one cause can write thousands of times a frame (each copy a breeding template places
/// past the live-object bound). The frame's first line under `cause` is written once, at the
/// frame's end, with how often it came: "<line> (N times this frame)", or as it is when once.
void repeated(std::string_view cause, std::string_view line);

/// Writes the lines held so far to standard error and the file, after what standard output
/// holds. Call it before printing on standard output, so that a terminal or a pipe taking both
/// shows them in the order they came.
void flush();
/// The end of a frame: writes the frame's repeated lines with their counts, then flushes.
void endFrame();

/// Also append every line to this file (truncated when opened). Returns false if it cannot be
/// opened.
bool openFile(const std::string& path);
/// Standard error on or off (tests silence it; the file and captures still get the lines).
void setStderr(bool on);

/// Collects every line written while it lives (repeated lines as endFrame writes them); used by
/// tests and the headless runner.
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
    friend struct Sinks;
    std::vector<std::string> lines_;
};
}  // namespace devlog
