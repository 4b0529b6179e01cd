#include "platform/backends/SoftwareSprites.hpp"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::array<int, 6> kQuadIndices{0, 1, 2, 0, 2, 3};

bool sameColour(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool within(const SDL_Rect& r, const SDL_Rect& bounds) {
    return r.x >= bounds.x && r.y >= bounds.y && r.x + r.w <= bounds.x + bounds.w &&
           r.y + r.h <= bounds.y + bounds.h;
}

// SDL's blending of one channel: the tinted, premultiplied source over what is there.
Uint8 over(Uint32 source, Uint32 kept, Uint8 below) {
    return static_cast<Uint8>(source + kept * below / 255);
}

void blendPixel(const Uint8* source, SDL_Color tint, Uint8* target) {
    Uint32 r = source[0] * tint.r / 255u, g = source[1] * tint.g / 255u;
    Uint32 b = source[2] * tint.b / 255u;
    const Uint32 a = source[3] * tint.a / 255u;
    if (a < 255) {
        r = r * a / 255;
        g = g * a / 255;
        b = b * a / 255;
    }
    const Uint32 kept = 255 - a;
    target[0] = over(r, kept, target[0]);
    target[1] = over(g, kept, target[1]);
    target[2] = over(b, kept, target[2]);
    target[3] = over(a, kept, target[3]);
}
}  // namespace

std::optional<ScaledCopy> scaledCopyOf(const std::array<SDL_Vertex, 4>& corners,
                                       std::span<const int> indices, int textureW, int textureH,
                                       const SDL_Rect& bounds) {
    if (!std::equal(indices.begin(), indices.end(), kQuadIndices.begin(), kQuadIndices.end()))
        return std::nullopt;
    const SDL_FPoint tl = corners[0].position, tr = corners[1].position;
    const SDL_FPoint br = corners[2].position, bl = corners[3].position;
    // Upright and unmirrored on the screen: SDL takes corner 0 as the top left of its copy and
    // corner 2 as the bottom right. A mirrored or turned quad goes through its rotating copy.
    if (!(tl.x < br.x && tl.y < br.y && tr.x == br.x && tr.y == tl.y && bl.x == tl.x &&
          bl.y == br.y))
        return std::nullopt;
    for (const SDL_Vertex& v : corners)
        if (!sameColour(v.color, corners[0].color)) return std::nullopt;
    // SDL's own float arithmetic and truncations, so the same pixels are taken.
    const SDL_FPoint uv0 = corners[0].tex_coord, uv1 = corners[2].tex_coord;
    ScaledCopy copy{};
    copy.from.x = static_cast<int>(uv0.x * static_cast<float>(textureW));
    copy.from.y = static_cast<int>(uv0.y * static_cast<float>(textureH));
    copy.from.w =
        static_cast<int>(uv1.x * static_cast<float>(textureW) - static_cast<float>(copy.from.x));
    copy.from.h =
        static_cast<int>(uv1.y * static_cast<float>(textureH) - static_cast<float>(copy.from.y));
    copy.to = {static_cast<int>(tl.x), static_cast<int>(tl.y), static_cast<int>(br.x - tl.x),
               static_cast<int>(br.y - tl.y)};
    copy.tint = corners[0].color;
    const bool scaled = copy.from.w != copy.to.w || copy.from.h != copy.to.h;
    const bool drawn = copy.from.w > 0 && copy.from.h > 0 && copy.to.w > 0 && copy.to.h > 0;
    // An unscaled copy takes SDL's faster blitter, whose blending rounds otherwise; one that
    // SDL would clip is scaled through a picture of its own.
    if (!scaled || !drawn || !within(copy.from, SDL_Rect{0, 0, textureW, textureH}) ||
        !within(copy.to, bounds))
        return std::nullopt;
    return copy;
}

void blendScaled(const SDL_Surface& picture, const ScaledCopy& copy, SDL_Surface& target) {
    // Nearest source pixel in 16.16 fixed point from the middle of each target pixel, as SDL.
    const Uint32 stepX = (static_cast<Uint32>(copy.from.w) << 16) / copy.to.w;
    const Uint32 stepY = (static_cast<Uint32>(copy.from.h) << 16) / copy.to.h;
    const bool untinted =
        copy.tint.r == 255 && copy.tint.g == 255 && copy.tint.b == 255 && copy.tint.a == 255;
    const auto* source =
        static_cast<const Uint8*>(picture.pixels) + copy.from.y * picture.pitch + copy.from.x * 4;
    Uint32 y = stepY / 2;
    for (int row = 0; row < copy.to.h; ++row, y += stepY) {
        const Uint8* sourceRow = source + (y >> 16) * picture.pitch;
        Uint8* out =
            static_cast<Uint8*>(target.pixels) + (copy.to.y + row) * target.pitch + copy.to.x * 4;
        Uint32 x = stepX / 2;
        for (int column = 0; column < copy.to.w; ++column, x += stepX, out += 4) {
            const Uint8* p = sourceRow + (x >> 16) * 4;
            // Untinted clear and solid pixels come out of the arithmetic unchanged: skip it.
            if (untinted && p[3] == 0) continue;
            if (untinted && p[3] == 255)
                std::memcpy(out, p, 4);
            else
                blendPixel(p, copy.tint, out);
        }
    }
}
