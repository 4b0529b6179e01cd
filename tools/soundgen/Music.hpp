#pragma once

#include <filesystem>

namespace soundgen {

/// Writes the three pieces as Ogg Vorbis into `directory`: menuTheme, gatewayToTheTruth and
/// wolfTheme. Each loops seamlessly.
void writeMusic(const std::filesystem::path& directory);

}  // namespace soundgen
