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

/// The replay of --replay, if any, in `replay`. False (the reason on stderr) when the file is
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
