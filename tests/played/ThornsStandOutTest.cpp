// Thorns read on every level's ground: enough of what they draw contrasts with the ground they
// lie on (the grass, earth, snow or moss on top and the soil below) by at least 3 : 1, the
// contrast asked of any picture a player must make out.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/animation/ContentAssets.hpp"
#include "platform/render/RenderParts.hpp"
#include "tests/support/ShippedLevel.hpp"

namespace {
constexpr float kReadable = 3.0f;
// Share of the thorns' drawn area that must stand out from the ground.
constexpr float kStandingOut = 0.3f;

// Turns an sRGB channel from 0 to 1 into linear light, with the standard's straight segment near
// black. A coded 0.5 becomes about 0.214, so averaging or weighting coded values directly would
// misjudge brightness.
float linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// The weights add up to 1, so black gives 0 and white 1. Alpha plays no part.
float luminance(Rgba c) {
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float contrast(Rgba a, Rgba b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The mean colour of the drawn texels of a sheet's tagged frame.
Rgba meanColour(ContentAssets& assets, const std::string& sheetPath, const std::string& tag) {
    const SpriteSheet* sheet = assets.sheet(sheetPath);
    // Alpha 0 stands for failure on every early return, while a real mean has alpha 1; the test
    // tells them apart by that.
    if (sheet == nullptr || sheet->tag(tag) == nullptr) return {0, 0, 0, 0};
    // The first frame of the tag is the one measured.
    const SheetFrame f = sheet->frames.at(static_cast<std::size_t>(sheet->tag(tag)->from));
    SDL_Surface* loaded = IMG_Load(assets.resolve(sheet->image).string().c_str());
    if (loaded == nullptr) return {0, 0, 0, 0};
    // After the conversion a texel is four bytes in the order red, green, blue, alpha, whatever
    // format the file had. The result is a new surface, so both it and the loaded one must be
    // freed.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    double r = 0, g = 0, b = 0, weight = 0;
    for (int y = f.y; y < f.y + f.h; ++y)
        for (int x = f.x; x < f.x + f.w; ++x) {
            // Rows are stepped by pitch, in bytes, because a row may be padded beyond its texels.
            const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
            const double a = p[3] / 255.0;
            // Weighting by alpha keeps clear texels out of the mean: an opaque 200 beside a fully
            // clear 0 averages 200, not 100.
            r += p[0] * a, g += p[1] * a, b += p[2] * a, weight += a;
        }
    SDL_FreeSurface(s);
    if (!(weight > 0)) return {0, 0, 0, 0};
    return {static_cast<float>(r / weight / 255), static_cast<float>(g / weight / 255),
            static_cast<float>(b / weight / 255), 1.0f};
}

// Points on the edge count as inside, for all three kinds of outline.
bool inside(const Shape& s, Vec2 p) {
    if (s.kind == Shape::Kind::Rect)
        return std::fabs(p.x - s.centre.x) <= s.size.x / 2 &&
               std::fabs(p.y - s.centre.y) <= s.size.y / 2;
    if (s.kind == Shape::Kind::Ellipse) {
        // Scales the ellipse to a unit circle, so the test is a plain distance from the centre.
        const float dx = (p.x - s.centre.x) / (s.size.x / 2),
                    dy = (p.y - s.centre.y) / (s.size.y / 2);
        return dx * dx + dy * dy <= 1.0f;
    }
    // Any other kind is taken as a polygon. A point is inside when it is on the same side of every
    // edge, so the points may run either way round, but the outline must be convex.
    bool positive = false, negative = false;
    for (std::size_t i = 0; i < s.points.size(); ++i) {
        const Vec2 a = s.points[i], b = s.points[(i + 1) % s.points.size()];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        positive = positive || cross > 0;
        negative = negative || cross < 0;
    }
    return !(positive && negative);
}

// What shows at each point of a fine grid over the strip: the last shape drawn there.
std::vector<Rgba> drawnColours(const ShapeRenderer& thorns) {
    // Later shapes are drawn over earlier ones, so the last hit wins. Grid points stand for equal
    // areas, which makes a share of the list a share of the drawn area; points that no shape
    // covers are left out.
    std::vector<Rgba> out;
    constexpr float kStep = 0.005f;
    for (float y = 0.0f; y < 1.0f; y += kStep)
        for (float x = -0.6f; x < 0.6f; x += kStep) {
            const Shape* top = nullptr;
            for (const Shape& s : thorns.shapes)
                if (inside(s, {x, y})) top = &s;
            if (top != nullptr) out.push_back(top->color);
        }
    return out;
}

struct Ground {
    std::string style;
    std::string layer;  // "top" or "body"
};

void PrintTo(const Ground& g, std::ostream* out) {
    *out << g.style << " " << g.layer;
}

class ThornsStandOut : public ::testing::TestWithParam<Ground> {};
}  // namespace

TEST_P(ThornsStandOut, OnEveryLevelsGround) {
    support::ShippedLevel level("Level 1");
    // The place is of no account: the shapes are sampled in their own coordinates, and the
    // ground's colour comes from its picture file.
    const SceneObject& thorns = level.placeTemplate("Thorns", {0, 50, 0});
    const ShapeRenderer* picture = thorns.getPart<ShapeRenderer>();
    ASSERT_NE(picture, nullptr);
    ContentAssets assets{support::shippedContent()};
    const Rgba ground =
        meanColour(assets, "art/terrain_" + GetParam().style + ".json", GetParam().layer);
    ASSERT_GT(ground.a, 0.0f) << "the ground's picture loads";
    const std::vector<Rgba> drawn = drawnColours(*picture);
    // An empty list would make the share below a division by zero.
    ASSERT_FALSE(drawn.empty());
    const auto standing = std::count_if(drawn.begin(), drawn.end(),
                                        [&](Rgba c) { return contrast(c, ground) >= kReadable; });
    const float share = static_cast<float>(standing) / static_cast<float>(drawn.size());
    EXPECT_GE(share, kStandingOut) << "of the thorns' picture stands out";
}

// Pairs every terrain style with both layers, so a style added to kTerrainStyles is tested without
// a change here.
INSTANTIATE_TEST_SUITE_P(Grounds, ThornsStandOut, ::testing::ValuesIn([] {
                             std::vector<Ground> out;
                             for (const std::string_view style : kTerrainStyles)
                                 for (const char* layer : {"top", "body"})
                                     out.push_back({std::string(style), layer});
                             return out;
                         }()),
                         [](const auto& info) {
                             return info.param.style + "_" + info.param.layer;
                         });
