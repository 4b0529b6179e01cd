// Every sprite sheet the game ships, one generator each.
#pragma once

#include "Sheet.hpp"

namespace artgen {

Sheet animalSheet();
Sheet wolfSheet();
Sheet buffaloSheet();
Sheet hunterSheet();
Sheet chiefSheet();
Sheet spearSheet();
void writePropSheets(const std::filesystem::path& directory);
void writeScenerySheets(const std::filesystem::path& directory);
void writeTerrainSheets(const std::filesystem::path& directory);
void writeThornSheet(const std::filesystem::path& directory);
void writeInterfaceSheets(const std::filesystem::path& directory);
/// The icons a phone shows for the installed game, not sheets: they stay out of the game's data.
void writeAppIcons(const std::filesystem::path& directory);

}  // namespace artgen
