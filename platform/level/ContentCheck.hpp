#pragma once
// `tolvaren check`: every content file, or one, checked as the game would load it -- without
// running any game logic. Each file is validated against its schema; when the schema is
// satisfied, the loader's own checks follow (a second report of the same fault would only
// be noise).

#include <filesystem>

#include "platform/level/LevelFault.hpp"

/// Checks project.json, scenes.json, every scene it lists, every template and every animation
/// file of the content folder. Returns each fault once, in file order.
FaultList checkContent(const std::filesystem::path& contentDir);

/// Checks one file; its kind comes from where it lies in the content folder (scenes/,
/// templates/, animations/, project.json, scenes.json), else from its contents.
FaultList checkContentFile(const std::filesystem::path& contentDir,
                           const std::filesystem::path& file);
