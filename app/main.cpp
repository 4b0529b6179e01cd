// tolvaren: the game's executable. Parses the command line and hands over to a run mode.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "app/GameRun.hpp"
#include "app/PlayerSettings.hpp"
#include "app/QuitSignal.hpp"
#include "app/RunOptions.hpp"
#include "app/RunSupport.hpp"
#include "app/registration/RegisterScripts.hpp"
#include "platform/Log.hpp"

namespace {
// Headless screenshots from a thumbnail to an 8K screen.
constexpr int kSmallestShot = 64;
constexpr int kLargestShot = 7680;

/// "640x360" as a width and a height within the bounds above; nothing for anything else.
std::optional<std::pair<int, int>> parseShotSize(const std::string& text) {
    int width = 0;
    int height = 0;
    const char* end = text.data() + text.size();
    const auto w = std::from_chars(text.data(), end, width);
    if (w.ec != std::errc() || w.ptr == end || *w.ptr != 'x') return std::nullopt;
    const auto h = std::from_chars(w.ptr + 1, end, height);
    if (h.ec != std::errc() || h.ptr != end) return std::nullopt;
    const auto inBounds = [](int v) { return v >= kSmallestShot && v <= kLargestShot; };
    if (!inBounds(width) || !inBounds(height)) return std::nullopt;
    return std::pair{width, height};
}

// Frame counts: what prints every so many frames goes up to an hour's worth (the page takes the
// same); a headless run as long as a count fits in a long everywhere (32 bits in the browser).
constexpr long kMostFramesBetweenLines = 60L * 60 * 60;
constexpr long kMostHeadlessFrames = std::numeric_limits<std::int32_t>::max();

/// A whole number from 0 to `most`, in decimal: no sign, no octal or hex, nothing that overflows.
CLI::Validator frameCountCheck(long most) {
    return CLI::Validator(
        [most](const std::string& text) -> std::string {
            long count = -1;
            const char* end = text.data() + text.size();
            const auto read = std::from_chars(text.data(), end, count);
            if (read.ec == std::errc() && read.ptr == end && count >= 0 && count <= most) return {};
            return "expected a whole number of frames from 0 to " + std::to_string(most) +
                   ", not \u201c" + text + "\u201d";
        },
        "FRAMES");
}

CLI::Validator shotSizeCheck() {
    return CLI::Validator(
        [](const std::string& text) -> std::string {
            if (parseShotSize(text)) return {};
            return "expected WIDTHxHEIGHT, each " + std::to_string(kSmallestShot) + " to " +
                   std::to_string(kLargestShot) + " pixels (for example 640x360)";
        },
        "WxH");
}

void readShotSize(const std::string& text, RunOptions& options) {
    if (text.empty()) return;
    const auto size = parseShotSize(text);
    options.screenshotWidth = size->first;
    options.screenshotHeight = size->second;
}

CLI::Validator percentIn(SettingRange range) {
    return CLI::Validator(
        [range](const std::string& text) -> std::string {
            int value = 0;
            const char* end = text.data() + text.size();
            const auto read = std::from_chars(text.data(), end, value);
            if (read.ec == std::errc() && read.ptr == end && value >= range.lowest &&
                value <= range.highest)
                return {};
            return "expected a whole percent from " + std::to_string(range.lowest) + " to " +
                   std::to_string(range.highest);
        },
        "PERCENT");
}

void addSettingOptions(CLI::App& app, RunOptions& options) {
    app.add_option("--music-volume", options.musicVolume, "music volume in percent, 0 to 100")
        ->check(percentIn(kVolumeRange));
    app.add_option("--effects-volume", options.effectsVolume,
                   "sound effects' volume in percent, 0 to 100")
        ->check(percentIn(kVolumeRange));
    app.add_option("--control-size", options.controlSize,
                   "touch controls' size in percent, 75 to 150")
        ->check(percentIn(kControlSizeRange));
    app.add_option("--control-opacity", options.controlOpacity,
                   "touch controls' opacity in percent, 20 to 100")
        ->check(percentIn(kControlOpacityRange));
    app.add_flag("--left-handed", options.leftHanded,
                 "touch controls: the stick at the right, the buttons at the left");
}

// The content folder: as given, else ./content, else next to the executable's build tree.
std::string findContent(const std::string& given, const char* argv0) {
    namespace fs = std::filesystem;
    if (!given.empty()) return given;
    if (fs::is_directory("content")) return "content";
    std::error_code ec;
    fs::path exe = fs::weakly_canonical(fs::path(argv0), ec);
    for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
        if (fs::is_regular_file(p / "content" / "scenes.json")) return (p / "content").string();
    return "content";
}
// A window run writes the development log (dozens of lines a second) to a file and says where,
// once; the terminal stays for the player. In a page, where no one could open the file, it is
// written nowhere unless asked for. Headless runs and checks keep printing it.
void routeWindowLog(RunOptions& options) {
    if (options.logToTerminal) return;
    if (options.logFile.empty()) options.logFile = windowLogFile();
    devlog::setStderr(false);
    if (!options.logFile.empty())
        std::cerr << "development log: " << options.logFile
                  << " (--log-to-terminal prints it here)\n";
}

// CLI11's own answer on the terminal (the help, or why the command line is refused); a page
// shows a refusal over itself too.
int answerCommandLine(const CLI::App& app, const CLI::ParseError& e) {
    const int code = app.exit(e);
    if (code != 0) showOnPage(e.what());
    return code;
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Tolvaren: a side-scrolling action platformer"};
    RunOptions options;
    std::string shotSize;
    app.add_flag("--headless", options.headless, "run without a window or sound device");
    app.add_flag("--sound", options.sound,
                 "headless: open a sound device all the same (SDL_AUDIODRIVER picks its driver)");
    app.add_option("--scene", options.scene, "scene to start in");
    app.add_option("--frames", options.frames, "headless: number of frames to run")
        ->check(frameCountCheck(kMostHeadlessFrames));
    app.add_option("--screenshot", options.screenshotDir, "headless: folder for PNG frames");
    app.add_option("--every", options.screenshotEvery, "headless: a screenshot every K frames")
        ->check(CLI::PositiveNumber);
    app.add_option("--shot-size", shotSize, "headless: screenshot size in pixels, WxH")
        ->check(shotSizeCheck());
    app.add_option("--replay", options.replayFile, "headless: play a recorded input replay");
    app.add_option("--record", options.recordFile, "write the input replay while playing");
    app.add_option("--log", options.logFile, "also write the development log to this file");
    app.add_flag("--log-to-terminal", options.logToTerminal,
                 "in a window: print the development log on the terminal too");
    app.add_option("--content", options.contentDir, "content folder");
    app.add_flag("--demo", options.demo, "headless: play the shipped demo replay");
    app.add_option("--state-every", options.stateEvery, "print the game's state every N frames")
        ->check(frameCountCheck(kMostFramesBetweenLines));
    app.add_option("--frame-times", options.frameTimesEvery,
                   "in a window: print how long frames took, every N frames")
        ->check(frameCountCheck(kMostFramesBetweenLines));
    app.add_flag("--fixed-step", options.fixedStep,
                 "in a window: every frame is 1/60 s of game time, however long it took");

    addSettingOptions(app, options);

    std::string checkPath;
    CLI::App* check = app.add_subcommand("check", "validate level data (all content, or one file)");
    check->add_option("path", checkPath, "a scene, template or animation file, or a folder");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return answerCommandLine(app, e);
    }
    readShotSize(shotSize, options);

    options.contentDir = findContent(options.contentDir, argv[0]);
    if (options.demo) {
        // The demo is the shipped replay of the first level, played headless.
        options.headless = true;
        if (options.replayFile.empty())
            options.replayFile = options.contentDir + "/replays/level1.replay";
    }
    const bool windowRun = !options.headless && !*check;
    if (windowRun) routeWindowLog(options);
    if (!options.logFile.empty() && !devlog::openFile(options.logFile)) {
        std::cerr << "cannot write the log file " << options.logFile << '\n';
        return 2;
    }
    registerGameScripts();

    // A check ends at once on a signal, as any command-line tool; the runs end at a frame's end.
    if (*check) return runCheck(options, checkPath);
    catchQuitSignals();
    if (options.headless) return runHeadless(options);
    return runWindow(options);
}
