// Deterministic randomness for scattered details: the same seed gives the same art on every
// machine (std distributions are not portable, so the mapping to floats is ours).
#pragma once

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

}  // namespace artgen
