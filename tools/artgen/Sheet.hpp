// A sprite sheet under construction: frames drawn by callbacks, packed into one PNG, described by
// an Aseprite-style JSON (frames with pivots, frame tags) that the game's animation loader reads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Raster.hpp"

namespace artgen {

struct FrameStyle {
    int width = 64, height = 64;
    int durationMs = 100;
    Pt pivot{0.5f, 0.0f};  ///< 0..1 from the frame's bottom-left
    float outline = 0;     ///< sprite pixels of dark rim painted under the drawing; 0 for none
    Colour outlineColour = hex(0x1a1010);
    /// The frame repeats side by side (backdrops, terrain strips) or stacked (cliff faces): its
    /// opposite edge is copied around it, so filtering never finds a transparent gap at a join.
    bool tilesX = false, tilesY = false;
};

/// Draws frame `index` of `count`; `phase` is index / count, for cycles.
using FrameDrawer = std::function<void(Painter&, int index, int count, float phase)>;

class Sheet {
  public:
    explicit Sheet(std::string name, int pixelsPerUnit = 64);
    /// Appends `count` frames drawn by `draw` and tags them `tag`.
    void animation(const std::string& tag, int count, const FrameStyle& style,
                   const FrameDrawer& draw);
    /// Writes NAME.png and NAME.json into `directory`.
    void write(const std::filesystem::path& directory) const;

  private:
    struct Frame {
        FrameStyle style;
        std::vector<uint8_t> rgba;
        int x = 0, y = 0;
    };
    struct Tag {
        std::string name;
        int from, to;
    };
    std::string name_;
    int pixelsPerUnit_;
    std::vector<Frame> frames_;
    std::vector<Tag> tags_;
};

/// Encodes 8-bit straight RGBA as a PNG file (zlib, no filtering beyond "up" per row).
void writePng(const std::filesystem::path& path, int width, int height,
              const std::vector<uint8_t>& rgba);

}  // namespace artgen
