// The icons of the installed game: the animal in an orange ring on the page's dark brown, the
// colours the loading card shows while the game starts.
#include "Quadruped.hpp"
#include "Sheets.hpp"

namespace artgen {
namespace {

const Colour kPage = hex(0x1a120c), kRing = hex(0xf08a3a), kSky = hex(0xf4e2b8),
             kGround = hex(0x6a4a3a);

/// The ring and the animal, filling a circle of `radius` icon pixels about the icon's centre.
void emblem(Painter& p, float size, float radius) {
    const Pt centre{size / 2, size / 2};
    p.circle(centre, radius, kRing);
    p.circle(centre, radius * 0.86f, kSky);
    const float ground = centre.y - radius * 0.42f;
    p.ellipse({centre.x, ground}, radius * 0.62f, radius * 0.07f, kGround);
    p.push();
    p.translate({centre.x + radius * 0.08f, ground});
    // The animal at rest spans about 80 sprite pixels from tail to nose.
    const float scale = radius * 1.5f / 80.0f;
    p.scale(scale, scale);
    drawAnimalAtRest(p);
    p.pop();
}

/// A maskable icon is cut to any shape that keeps its central circle of 40 % of the side: the
/// background fills it edge to edge and the emblem stays inside that circle.
void writeIcon(const std::filesystem::path& path, int size, bool maskable) {
    Canvas canvas(size * kSuper, size * kSuper);
    Painter p(canvas, size);
    const float side = float(size);
    if (maskable) {
        p.rect({0, 0}, {side, side}, kPage);
        emblem(p, side, side * 0.37f);
    } else {
        p.roundRect({0, 0}, {side, side}, side * 0.2f, kPage);
        emblem(p, side, side * 0.43f);
    }
    writePng(path, size, size, canvas.downsample(kSuper));
}

}  // namespace

void writeAppIcons(const std::filesystem::path& directory) {
    std::filesystem::create_directories(directory);
    writeIcon(directory / "icon-192.png", 192, false);
    writeIcon(directory / "icon-512.png", 512, false);
    writeIcon(directory / "icon-maskable-512.png", 512, true);
}

}  // namespace artgen
