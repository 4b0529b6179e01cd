#include "platform/Log.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <utility>

namespace {
// A frame that floods the log still writes it in pieces of this many bytes, so what is held
// stays small; a usual frame holds a few kilobytes.
constexpr std::size_t kMostHeldBytes = 64 * 1024;

struct Repeat {
    std::string cause;
    std::string line;
    long count = 0;
};
}  // namespace

namespace devlog {
struct Sinks {
    Sinks() { previousTerminate = std::set_terminate(writeAllThenTerminate); }
    // Leaving main (the game's end, a quit by signal, a refused command line) writes the rest.
    ~Sinks() { endFrame(); }
    Sinks(const Sinks&) = delete;
    Sinks& operator=(const Sinks&) = delete;

    [[nodiscard]] bool anyoneReads() const { return toStderr || file || !captures.empty(); }

    void write(std::string_view line) {
        if (toStderr || file) {
            held.append(line).push_back('\n');
            if (held.size() >= kMostHeldBytes) writeHeld();
        }
        for (Capture* c : captures) c->lines_.emplace_back(line);
    }
    void writeHeld() {
        // What went to standard output before these lines goes out before them, as it did when
        // each line went to std::cerr (tied to std::cout); and a run watched through a pipe
        // sees its state lines at each frame's end.
        std::fflush(stdout);
        if (held.empty()) return;
        // One write for the lot: standard error has no buffer of its own.
        if (toStderr) std::fwrite(held.data(), 1, held.size(), stderr);
        if (file) file->write(held.data(), static_cast<std::streamsize>(held.size())).flush();
        held.clear();
    }
    void endFrame() {
        for (const Repeat& r : std::exchange(repeats, {}))
            write(r.count == 1 ? r.line
                               : r.line + " (" + std::to_string(r.count) + " times this frame)");
        writeHeld();
    }

    // An exception leaving main, or any other end through std::terminate: the lines held go out
    // before the runtime's own report of why.
    [[noreturn]] static void writeAllThenTerminate();
    static inline std::terminate_handler previousTerminate = nullptr;

    bool toStderr = true;
    std::unique_ptr<std::ofstream> file;
    std::string held;
    std::vector<Repeat> repeats;
    std::vector<Capture*> captures;
};
}  // namespace devlog

namespace {
devlog::Sinks& sinks() {
    static devlog::Sinks s;
    return s;
}
}  // namespace

void devlog::Sinks::writeAllThenTerminate() {
    sinks().endFrame();
    if (previousTerminate != nullptr) previousTerminate();
    std::abort();
}

void devLog(std::string_view line) {
    sinks().write(line);
}

namespace devlog {
void repeated(std::string_view cause, std::string_view line) {
    Sinks& s = sinks();
    if (!s.anyoneReads()) return;
    // A frame has few causes: a look along the list beats a map.
    const auto same = std::find_if(s.repeats.begin(), s.repeats.end(),
                                   [cause](const Repeat& r) { return r.cause == cause; });
    if (same != s.repeats.end())
        ++same->count;
    else
        s.repeats.push_back({std::string(cause), std::string(line), 1});
}

void flush() {
    sinks().writeHeld();
}

void endFrame() {
    sinks().endFrame();
}

bool openFile(const std::string& path) {
    auto file = std::make_unique<std::ofstream>(path, std::ios::trunc);
    if (!*file) return false;
    Sinks& s = sinks();
    s.writeHeld();  // the lines before it go where they were meant to
    s.file = std::move(file);
    return true;
}

void setStderr(bool on) {
    Sinks& s = sinks();
    s.writeHeld();
    s.toStderr = on;
}

Capture::Capture() {
    sinks().captures.push_back(this);
}
Capture::~Capture() {
    std::erase(sinks().captures, this);
}

bool Capture::contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

int Capture::count(std::string_view exactLine) const {
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), exactLine));
}
}  // namespace devlog
