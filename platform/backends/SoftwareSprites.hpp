#pragma once
// The offscreen picture's own way of drawing the commonest sprite: an upright, unmirrored,
// scaled quad of one tint, wholly inside the picture. SDL's software renderer draws it as a
// scaled copy through its one generic blitter, which decodes every pixel's format; this draws
// the same pixels (nearest source pixel, tint, then "over" blending, with SDL's own integer
// arithmetic) for 8-bit RGBA pictures only. Every other quad is left to SDL.

#include <SDL.h>

#include <array>
#include <optional>
#include <span>

/// A source rectangle of a picture copied, scaled, onto a target rectangle with a tint.
struct ScaledCopy {
    SDL_Rect from;
    SDL_Rect to;
    SDL_Color tint;
};

/// The copy SDL's software renderer makes of the quad `corners` (top left, top right, bottom
/// right, bottom left, drawn as triangles 0 1 2 and 0 2 3) of a `textureW` x `textureH`
/// texture, when it is a scaled copy lying wholly inside `bounds`; nothing otherwise.
std::optional<ScaledCopy> scaledCopyOf(const std::array<SDL_Vertex, 4>& corners,
                                       std::span<const int> indices, int textureW, int textureH,
                                       const SDL_Rect& bounds);

/// Draws `copy` of `picture` onto `target`, blending as SDL_BLENDMODE_BLEND does. Both must be
/// SDL_PIXELFORMAT_RGBA32 and the rectangles inside them (as scaledCopyOf gives them).
void blendScaled(const SDL_Surface& picture, const ScaledCopy& copy, SDL_Surface& target);
