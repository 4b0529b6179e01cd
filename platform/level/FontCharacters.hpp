#pragma once
// The characters the game's font carries. The browser ships the font cut down to the list in
// the content folder (fontCharacters.txt), so a text using any other character would show a
// blank box there: the check finds it first.

#include <filesystem>
#include <string>

#include "platform/level/LevelFault.hpp"

class JsonText;

/// The file, in the content folder, listing every character the game's texts may use.
inline constexpr const char* kFontCharactersFile = "fontCharacters.txt";

/// The characters `contentDir` lists; empty (and nothing checked) when it lists none.
std::u32string fontCharactersOf(const std::filesystem::path& contentDir);

/// A fault at its line for every string in `json` (values and keys) with a character outside
/// `carried`; a line break is always allowed.
void checkFontCharacters(const JsonText& json, const std::string& displayName,
                         const std::u32string& carried, FaultList& faults);
