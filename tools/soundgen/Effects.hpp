#pragma once

#include <filesystem>

namespace soundgen {

/// Writes every effect as NAME.wav (16-bit mono PCM) into `directory`.
void writeEffects(const std::filesystem::path& directory);

}  // namespace soundgen
