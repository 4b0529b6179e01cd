#pragma once
// What the command line asked for.

#include <optional>
#include <string>

struct RunOptions {
    bool headless = false;
    /// Headless: open a sound device all the same (a headless run has none by default).
    bool sound = false;
    /// Scene to start in; empty means the game's first scene.
    std::string scene;
    /// Headless: frames to run (0: until the scene quits or the replay ends).
    long frames = 0;
    std::string screenshotDir;
    int screenshotEvery = 60;
    /// Headless screenshots' size in pixels: 720p unless asked (a phone's 640 x 360, a 21:9 ...).
    int screenshotWidth = 1280;
    int screenshotHeight = 720;
    std::string replayFile;
    std::string recordFile;
    std::string logFile;
    /// In a window: the development log on the terminal as well (by default only in the file).
    bool logToTerminal = false;
    /// Headless demo: the shipped replay of the first level.
    bool demo = false;
    /// A state line (scene, the animal's place, health, time scale ...) on stdout every this
    /// many frames; 0 for none.
    long stateEvery = 0;
    /// In a window: how long the game's work took per frame (median and 99th percentile) on
    /// stdout every this many frames; 0 for none.
    long frameTimesEvery = 0;
    /// In a window: every frame moves the game on by one replay frame (1/60 s) however long it
    /// took, so a test's finger meets the same game on a slow machine as on a fast one.
    bool fixedStep = false;
    /// The content folder (scenes.json, scenes/, templates/ ...).
    std::string contentDir;
    // The player's settings, in percent (see app/PlayerSettings.hpp for their ranges).
    int musicVolume = 100;
    int effectsVolume = 100;
    int controlSize = 100;
    int controlOpacity = 100;
    /// The stick at the right, the buttons at the left.
    bool leftHanded = false;
};
