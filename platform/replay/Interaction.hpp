#pragma once
// The engine pieces a player touches, installed in one call: Input (and the interface widgets'
// response to it), Audio and Cutscenes (whose animation and dialog keys reach the Animator and
// TextRenderer parts).

#include <string>

#include "platform/input/Input.hpp"

class Audio;
class Cutscenes;
class World;

struct InteractionSetup {
    /// No window: Input gets no SDL source (a replay or a test feeds it) and Audio opens no
    /// sound device unless `sound` asks for one.
    bool headless = false;
    std::string contentRoot = "content";
    /// From project settings; left-out inputs keep their defaults.
    Input::Bindings bindings;
    /// Headless: a sound device all the same (see Audio::Options).
    bool sound = false;
};

struct Interaction {
    Input& input;
    Audio& audio;
    Cutscenes& cutscenes;
};

/// Adds Input, UiInput, Audio and Cutscenes to the World, each unless it has one already, so
/// this may run after other set-up code, and registers the level data readers of the audio,
/// low-pass and cutscene parts. Call before the first scene is loaded.
Interaction installInteraction(World& world, const InteractionSetup& setup);
