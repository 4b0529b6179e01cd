#pragma once
// Pieces every run mode shares: the start scene, the replay named on the command line,
// recording, and the transform hash that shows two runs ended alike.

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/RunOptions.hpp"
#include "platform/replay/Replay.hpp"

class World;

/// The scene asked for, else "MainMenu"; a replay's own scene when none was asked for.
std::string startScene(const RunOptions& options, const std::optional<Replay>& replay);

/// Tells the player why the game will not start, or has stopped: on stderr, and in a page over
/// the page too, where nobody reads stderr.
void reportStop(const std::string& text);

/// In a page, `text` over the page (its onGameError hook) with a way back to the menu; nothing
/// on the desktop, whose terminal has the text already.
void showOnPage(const std::string& text);

/// Where a window run writes the development log when not told: a file in the temporary folder
/// on the desktop; none in a page, whose files no one can open.
std::string windowLogFile();

/// Loads the run's first scene. An unknown name (the scene registry's, never a path) is
/// refused and reported: the run must not start.
bool loadFirstScene(World& world, const std::string& scene);

/// The replay of --replay, if any, in `replay`. False (the reason reported) when the file is
/// refused: the run must not start.
bool readReplayOption(const RunOptions& options, std::optional<Replay>& replay);

/// --record FILE: the input of the run goes to FILE as a replay. Null when not asked for; a file
/// that cannot be written is logged and the run goes on unrecorded.
std::unique_ptr<std::ofstream> startRecording(World& world, const RunOptions& options,
                                              const std::string& scene);

/// A line on stdout for whoever drives the game from outside (the browser test reads the
/// page's console): the frame, the scene, where the animal is, its health, whether it hides or
/// reads a note, the enemies' hit points left in all, the time scale, and how far off the
/// nearest enemy stands and which way it faces.
void printState(World& world, long frame);

/// 16 hex digits.
std::string hex(std::uint64_t value);
