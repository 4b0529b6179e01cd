#pragma once
// Assembles the game from a content folder, the same for the executable, the scenario tests
// and the benchmarks.

#include <memory>
#include <string>

class World;
struct CheckHooks;

/// A World with the project's physics step and gravity, every engine module (physics,
/// animation, camera, input, interface, audio, cutscenes), every script kind, and the scenes of
/// scenes.json registered. Content faults are logged; faulty scenes are left out. Returns null
/// (after logging why) when no scene is playable. Rendering is added by the caller. Headless, a
/// sound device opens only with `sound`.
std::unique_ptr<World> buildGame(const std::string& contentDir, bool headless, bool sound = false);

/// What `tolvaren check` needs to check content as the game loads it: every part reader
/// registered, trial builds that can see sheets and controllers, animator files parsed.
CheckHooks contentCheckHooks(const std::string& contentDir);
