#pragma once
// Level data readers of the parts players hear and watch:
//
//   "audio":    {"clip": "audio/song.ogg", "playOnAwake": true, "loop": true, "volume": 0.8}
//   "lowPass":  {"enabled": false, "cutoff": 800, "resonance": 1}
//   "cutscene": {"timeline": "cutscenes/intro.json" or {...inline...}, "playOnAwake": true,
//                "wrap": "none" | "hold" | "loop"}
//
// (The timeline format is described in CutsceneTimeline.hpp.)

#include <string>

/// Registers the "audio", "lowPass" and "cutscene" readers. Timeline files are read from
/// `contentRoot` when the level is loaded, so their faults are reported with the level's.
void registerInteractionPartReaders(std::string contentRoot = "content");
