// Regenerates every sprite sheet of the game into the first directory given on the command line,
// and the installed game's icons into the second.
#include <filesystem>
#include <iostream>

#include "Sheets.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: artgen ART_DIR ICON_DIR\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    try {
        std::filesystem::create_directories(out);
        for (auto make : {artgen::animalSheet, artgen::wolfSheet, artgen::buffaloSheet,
                          artgen::hunterSheet, artgen::chiefSheet, artgen::spearSheet})
            make().write(out);
        artgen::writePropSheets(out);
        artgen::writeScenerySheets(out);
        artgen::writeTerrainSheets(out);
        artgen::writeThornSheet(out);
        artgen::writeInterfaceSheets(out);
        artgen::writeAppIcons(argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "artgen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
