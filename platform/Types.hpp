/*
 * Everything here is a plain value: operators return new objects, and only the compound
 * assignments on Vec2 change their operand. Vec2 widens to Vec3 implicitly and narrows back
 * through xy(), which drops z. Lengths go through std::sqrt and so are computed at run time, while
 * the rest of the arithmetic is constexpr. A layer mask is built from single bits joined with |
 * and then queried by layer number.
 */
#pragma once
// Small value types shared by every subsystem: vectors in world units (metres), colours and
// layer masks.

#include <cmath>
#include <cstdint>

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    // Exact comparison per component with no tolerance, so results that differ by rounding are
    // unequal.
    constexpr bool operator==(const Vec2&) const = default;

    [[nodiscard]] float length() const { return std::sqrt(x * x + y * y); }
    /// Unit vector in the same direction; the zero vector stays zero.
    [[nodiscard]] Vec2 normalized() const {
        const float len = length();
        // The cut-off avoids dividing by a length near zero: (3, 4) has length 5 and gives (0.6,
        // 0.8), while (1e-7, 0) gives (0, 0).
        return len > 1e-6f ? Vec2{x / len, y / len} : Vec2{};
    }
    [[nodiscard]] static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    [[nodiscard]] static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float xValue, float yValue, float zValue = 0.0f) : x(xValue), y(yValue), z(zValue) {}
    // Left implicit so a Vec2 can be passed where a Vec3 is expected; z keeps its initializer, 0.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y) {}  // NOLINT(google-explicit-constructor): depth 0

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;

    [[nodiscard]] constexpr Vec2 xy() const { return {x, y}; }
    [[nodiscard]] float length() const { return std::sqrt(x * x + y * y + z * z); }
};

/// A colour of four floats from 0 to 1 (straight, not premultiplied, alpha).
struct Rgba {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    constexpr bool operator==(const Rgba&) const = default;
};

/// A set of the project's 32 layers, one bit per layer number.
struct LayerMask {
    std::uint32_t bits = 0;

    static constexpr LayerMask all() { return {0xFFFFFFFFu}; }
    // The layer must be 0 to 31, since a wider shift is undefined; of(3) gives bits 0x8.
    static constexpr LayerMask of(int layer) { return {1u << static_cast<unsigned>(layer)}; }
    [[nodiscard]] constexpr bool contains(int layer) const {
        // The range tests come first so the shift is never evaluated for a bad number:
        // contains(32) is false even on all().
        return layer >= 0 && layer < 32 && (bits & (1u << static_cast<unsigned>(layer))) != 0;
    }
    constexpr LayerMask operator|(LayerMask o) const { return {bits | o.bits}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

// Matches the width of LayerMask::bits and the literal 32 in contains(); all three must change
// together.
constexpr int kLayerCount = 32;
