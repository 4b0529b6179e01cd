#pragma once

#include <filesystem>

namespace soundgen {

/// Writes the four pieces as Ogg Vorbis into `directory`: menuTheme, bossLoop,
/// gatewayToTheTruth and wolfTheme. Each loops seamlessly.
void writeMusic(const std::filesystem::path& directory);

}  // namespace soundgen
