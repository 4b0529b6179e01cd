#pragma once
// The player's settings travel on the command line (and, in a page, in its address): they start
// the run with the options' values, and a page rewrites its address from them as they change.
// Nothing is stored.

#include <string>

#include "app/RunOptions.hpp"

class World;

/// The ranges the options take, in percent (the settings panel's own steps lie inside them).
struct SettingRange {
    int lowest;
    int highest;
};
constexpr SettingRange kVolumeRange{0, 100};
constexpr SettingRange kControlSizeRange{75, 150};
constexpr SettingRange kControlOpacityRange{20, 100};

/// The options' volumes, control size, opacity and side into the world's audio and layout.
void applySettings(World& world, const RunOptions& options);

/// The settings that differ from a run's defaults, in the options' names without their dashes
/// ("music-volume=40&left-handed=1"); empty at the defaults.
[[nodiscard]] std::string settingsQuery(const World& world);
