#pragma once
// `tolvaren check`: every content file, or one, checked as the game would load it -- without
// running any game logic. Each file is validated against its schema; when the schema is
// satisfied, the loader's own checks follow (a second report of the same fault would only
// be noise).

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/level/LevelFault.hpp"

class World;

/// What the checker borrows from the rest of the engine, which this piece does not link.
struct CheckHooks {
    /// A World for trial builds whose modules can see the assets (so a sprite naming a
    /// missing sheet is a fault); a bare World when empty.
    std::function<std::unique_ptr<World>()> scratchWorld;
    /// Checks an animator controller file (content-relative path), appending its faults; only
    /// the schema is checked when empty.
    std::function<void(const std::string& relative, FaultList& faults)> animation;
    /// Decodes a sound clip (content-relative path), appending why it cannot be played; clips
    /// are not looked at when empty.
    std::function<void(const std::string& relative, FaultList& faults)> audio;
};

/// Checks project.json, scenes.json, every scene it lists, every template and every animation
/// file of the content folder, that their texts and the cutscenes' use only the characters the
/// font carries (FontCharacters.hpp), and decodes every sound clip in it. Returns each fault
/// once, in file order.
FaultList checkContent(const std::filesystem::path& contentDir, const CheckHooks& hooks = {});

/// Checks one file; its kind comes from where it lies in the content folder (scenes/,
/// templates/, animations/, project.json, scenes.json), else from its contents.
FaultList checkContentFile(const std::filesystem::path& contentDir,
                           const std::filesystem::path& file, const CheckHooks& hooks = {});
