#pragma once

#include <filesystem>

namespace soundgen {

/// Writes every effect as NAME.ogg (mono Ogg Vorbis) into `directory`.
void writeEffects(const std::filesystem::path& directory);

}  // namespace soundgen
