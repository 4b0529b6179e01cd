// The shipped art that the levels repeat side by side (backdrops, the sky, terrain strips) or
// stacked (cliff faces): each such frame continues across its own edges, and the texels just
// outside it repeat its opposite edge, so neither the picture nor the filtering of the join
// shows a seam.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/animation/ContentAssets.hpp"
#include "platform/render/RenderParts.hpp"

namespace {
namespace fs = std::filesystem;
const fs::path kContent = fs::path(TOLVAREN_SOURCE_DIR) / "content";

enum class Along { X, Y };

struct TilingFrame {
    std::string sheet;
    std::string tag;
    Along along;
};

std::vector<TilingFrame> tilingFrames() {
    std::vector<TilingFrame> out;
    for (const std::string_view style : kTerrainStyles) {
        const std::string s(style);
        for (const char* tag : {"far", "mid", "near"})
            out.push_back({"art/backdrop_" + s + ".json", tag, Along::X});
        out.push_back({"art/sky.json", s, Along::X});
        for (const char* tag : {"top", "under", "body"})
            out.push_back({"art/terrain_" + s + ".json", tag, Along::X});
        for (const char* tag : {"body", "sideLeft", "sideRight"})
            out.push_back({"art/terrain_" + s + ".json", tag, Along::Y});
    }
    return out;
}

/// Reads texels of one PNG as premultiplied colour plus alpha, 0..255.
class Texels {
  public:
    explicit Texels(const fs::path& file) {
        if (SDL_Surface* loaded = IMG_Load(file.string().c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Texels() { SDL_FreeSurface(surface_); }
    Texels(const Texels&) = delete;
    Texels& operator=(const Texels&) = delete;
    [[nodiscard]] bool loaded() const { return surface_ != nullptr; }

    [[nodiscard]] std::array<float, 4> at(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        const float a = p[3] / 255.0f;
        return {p[0] * a, p[1] * a, p[2] * a, static_cast<float>(p[3])};
    }
    [[nodiscard]] static float difference(const std::array<float, 4>& a,
                                          const std::array<float, 4>& b) {
        float d = 0;
        for (std::size_t i = 0; i < 4; ++i) d += std::fabs(a[i] - b[i]);
        return d;
    }

  private:
    SDL_Surface* surface_ = nullptr;
};

class EveryTilingFrame : public ::testing::TestWithParam<TilingFrame> {
  protected:
    void SetUp() override {
        sheet = assets.sheet(GetParam().sheet);
        ASSERT_NE(sheet, nullptr) << GetParam().sheet;
        const SheetTag* tag = sheet->tag(GetParam().tag);
        ASSERT_NE(tag, nullptr) << GetParam().tag;
        frame = sheet->frames.at(static_cast<std::size_t>(tag->from));
        texels = std::make_unique<Texels>(assets.resolve(sheet->image));
        ASSERT_TRUE(texels->loaded());
    }
    /// Texel `i` along the repeat (may lie outside the frame) at `j` across it.
    [[nodiscard]] std::array<float, 4> along(int i, int j) const {
        return GetParam().along == Along::X ? texels->at(frame.x + i, frame.y + j)
                                            : texels->at(frame.x + j, frame.y + i);
    }
    [[nodiscard]] int length() const { return GetParam().along == Along::X ? frame.w : frame.h; }
    [[nodiscard]] int across() const { return GetParam().along == Along::X ? frame.h : frame.w; }
    /// Mean difference between the lines at `i` and `k` along the repeat.
    [[nodiscard]] float lineDifference(int i, int k) const {
        float sum = 0;
        for (int j = 0; j < across(); ++j) sum += Texels::difference(along(i, j), along(k, j));
        return sum / static_cast<float>(across());
    }

    ContentAssets assets{kContent};
    const SpriteSheet* sheet = nullptr;
    SheetFrame frame;
    std::unique_ptr<Texels> texels;
};
}  // namespace

TEST_P(EveryTilingFrame, ChangesNoMoreAtItsJoinThanAnywhereInside) {
    // Where the last line meets the first (every join of a row of copies) the picture changes
    // no more than between any two neighbouring lines inside: a shape cut off or a texture
    // that does not repeat would change every line across the join at once.
    float sharpest = 0;
    for (int i = 0; i + 1 < length(); ++i) sharpest = std::max(sharpest, lineDifference(i, i + 1));
    EXPECT_LE(lineDifference(length() - 1, 0), sharpest);
}

TEST_P(EveryTilingFrame, ItsPaddingRepeatsTheOppositeEdge) {
    for (int j = 0; j < across(); ++j) {
        EXPECT_EQ(Texels::difference(along(-1, j), along(length() - 1, j)), 0.0f) << j;
        EXPECT_EQ(Texels::difference(along(length(), j), along(0, j)), 0.0f) << j;
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedArt, EveryTilingFrame, ::testing::ValuesIn(tilingFrames()),
                         [](const auto& info) {
                             std::string name = fs::path(info.param.sheet).stem().string() + "_" +
                                                info.param.tag +
                                                (info.param.along == Along::X ? "_x" : "_y");
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); },
                                 '_');
                             return name;
                         });
