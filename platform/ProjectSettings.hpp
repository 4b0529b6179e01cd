#pragma once
// Project-wide settings from content/project.json: layers and which of them collide, tags,
// physics, and input bindings.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Types.hpp"
#include "platform/World.hpp"

struct ProjectSettings {
    /// Layer names by number; empty names are unused layers.
    std::array<std::string, kLayerCount> layers{};
    /// collides[a] has bit b set when layer a collides with layer b (kept symmetric).
    std::array<std::uint32_t, kLayerCount> collides{};
    std::vector<std::string> tags;
    float physicsStep = 0.02f;
    Vec2 gravity{0.0f, -9.81f};
    /// Named inputs to key names: "Jump" -> {"Space", "W"}, "Horizontal+" -> {"D", "Right"}.
    std::map<std::string, std::vector<std::string>> inputBindings;

    ProjectSettings() { collides.fill(0xFFFFFFFFu); }

    [[nodiscard]] bool layersCollide(int a, int b) const {
        return a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount &&
               (collides[static_cast<std::size_t>(a)] & (1u << static_cast<unsigned>(b))) != 0;
    }
    /// Number of the named layer, or -1.
    [[nodiscard]] int layerNumber(const std::string& name) const {
        for (int i = 0; i < kLayerCount; ++i)
            if (!name.empty() && layers[static_cast<std::size_t>(i)] == name) return i;
        return -1;
    }
    [[nodiscard]] WorldOptions worldOptions() const {
        WorldOptions o;
        o.physicsStep = physicsStep;
        return o;
    }
};
