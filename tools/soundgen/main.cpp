// Regenerates every sound of the game into the directory given on the command line.
#include <filesystem>
#include <iostream>

#include "Effects.hpp"
#include "Music.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: soundgen OUTPUT_DIR\n";
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        soundgen::writeEffects(argv[1]);
        soundgen::writeMusic(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "soundgen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
