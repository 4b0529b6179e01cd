// Deterministic randomness for scattered details: the same seed gives the same art on every
// machine (std distributions are not portable, so the mapping to floats is ours).
#pragma once

#include <cmath>
#include <cstdint>

namespace artgen {

class Random {
  public:
    explicit Random(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    /// Uniform in [lo, hi).
    float range(float lo, float hi) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return lo + (hi - lo) * float(state_ >> 8) / float(1u << 24);
    }

  private:
    uint32_t state_;
};

/// Smooth value noise in [0, 1] on a lattice of unit cells that repeats every `periodX` cells
/// along x and `periodY` along y: a texture made of it tiles without a seam.
inline float periodicNoise(float x, float y, int periodX, int periodY, uint32_t seed) {
    const auto wrap = [](int i, int period) { return ((i % period) + period) % period; };
    const auto corner = [&](int ix, int iy) {
        uint32_t h = uint32_t(wrap(ix, periodX)) * 374761393u +
                     uint32_t(wrap(iy, periodY)) * 668265263u + seed * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return float((h ^ (h >> 16)) & 0xffffffu) / float(0xffffff);
    };
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    const float tx = x - fx, ty = y - fy;
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float top = corner(ix, iy) + (corner(ix + 1, iy) - corner(ix, iy)) * sx;
    const float bottom = corner(ix, iy + 1) + (corner(ix + 1, iy + 1) - corner(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}

/// Octaves of periodicNoise, each at twice the frequency and half the weight, over a tile of
/// `width` x `height` pixels that `cells` lattice cells span at the first octave; in [0, 1].
inline float tileNoise(float px, float py, float width, float height, int cellsX, int cellsY,
                       int octaves, uint32_t seed) {
    float sum = 0, weight = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        const int cx = cellsX << o, cy = cellsY << o;
        sum += weight * periodicNoise(px / width * float(cx), py / height * float(cy), cx, cy,
                                      seed + uint32_t(o) * 101u);
        total += weight;
        weight *= 0.5f;
    }
    return sum / total;
}

}  // namespace artgen
