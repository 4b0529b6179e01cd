#pragma once
// A picture file that is all header: what a careless or hostile artist could save.

#include <cstdint>
#include <string>

namespace support {
/// The PNG signature and header chunk claiming `side` x `side` RGBA pixels, padded to 257
/// bytes: no picture data behind it.
inline std::string pngHeaderClaiming(std::uint32_t side) {
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (int i = 0; i < 2; ++i)
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>(side >> shift);
    png += std::string("\x08\x06\0\0\0", 5);
    png.resize(257, '\0');
    return png;
}
}  // namespace support
