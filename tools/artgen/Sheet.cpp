#include "Sheet.hpp"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace artgen {
namespace {

// Widest sheet row in pixels: keeps the largest sheets well inside every GPU's texture limit.
constexpr int kMaxSheetWidth = 1024;
// Pixels of its own around every frame, so linear filtering never bleeds a neighbour in (and a
// tiling frame's copy of its opposite edge has room).
constexpr int kPadding = 2;

void putBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void writeChunk(std::ofstream& file, const char* type, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> chunk;
    putBigEndian(chunk, uint32_t(data.size()));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    const uint32_t crc = uint32_t(crc32(0, chunk.data() + 4, uInt(chunk.size() - 4)));
    putBigEndian(chunk, crc);
    file.write(reinterpret_cast<const char*>(chunk.data()), std::streamsize(chunk.size()));
}

// Linear filtering reads a texel past a frame's edge: a tiling frame finds its own opposite
// edge there, so repeated frames join without a line. Corners take the diagonal opposite.
void wrapIntoPadding(std::vector<uint8_t>& image, int width, int fx, int fy, int fw, int fh,
                     bool tilesX, bool tilesY) {
    const auto texel = [&](int x, int y) {
        return &image[(size_t(y) * size_t(width) + size_t(x)) * 4];
    };
    for (int y = -kPadding; y < fh + kPadding; ++y)
        for (int x = -kPadding; x < fw + kPadding; ++x) {
            const bool outsideX = x < 0 || x >= fw, outsideY = y < 0 || y >= fh;
            if ((!outsideX && !outsideY) || (outsideX && !tilesX) || (outsideY && !tilesY))
                continue;
            const int sx = (x + fw) % fw, sy = (y + fh) % fh;
            std::copy_n(texel(fx + sx, fy + sy), 4, texel(fx + x, fy + y));
        }
}

// Pictures are filtered with straight alpha, colour and alpha apart, so a clear texel's colour
// still bleeds into a visible neighbour: black there draws a dark rim round every shape in a
// window. Clear texels next to drawn ones take their neighbours' colour instead.
void bleedColourIntoClear(std::vector<uint8_t>& image, int width, int height, int passes) {
    std::vector<uint8_t> coloured(size_t(width) * size_t(height));
    for (size_t i = 0; i < coloured.size(); ++i) coloured[i] = image[i * 4 + 3] > 0;
    for (int pass = 0; pass < passes; ++pass) {
        std::vector<uint8_t> next = coloured;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const size_t i = size_t(y) * size_t(width) + size_t(x);
                if (coloured[i]) continue;
                int sum[3] = {0, 0, 0}, n = 0;
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    const size_t j = size_t(ny) * size_t(width) + size_t(nx);
                    if (!coloured[j]) continue;
                    for (int c = 0; c < 3; ++c) sum[c] += image[j * 4 + size_t(c)];
                    ++n;
                }
                if (n == 0) continue;
                for (int c = 0; c < 3; ++c) image[i * 4 + size_t(c)] = uint8_t(sum[c] / n);
                next[i] = 1;
            }
        coloured = std::move(next);
    }
}

}  // namespace

void writePng(const std::filesystem::path& path, int width, int height,
              const std::vector<uint8_t>& rgba) {
    const size_t stride = size_t(width) * 4;
    std::vector<uint8_t> raw;
    raw.reserve((stride + 1) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = &rgba[size_t(y) * stride];
        raw.push_back(y == 0 ? 0 : 2);  // "up" filter: flat-colour art compresses far better
        for (size_t i = 0; i < stride; ++i)
            raw.push_back(uint8_t(row[i] - (y ? row[i - stride] : 0)));
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 9) != Z_OK)
        throw std::runtime_error("zlib failed for " + path.string());
    packed.resize(packedSize);

    std::ofstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot write " + path.string());
    const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    file.write(reinterpret_cast<const char*>(signature), sizeof signature);
    std::vector<uint8_t> header;
    putBigEndian(header, uint32_t(width));
    putBigEndian(header, uint32_t(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no interlace
    writeChunk(file, "IHDR", header);
    writeChunk(file, "IDAT", packed);
    writeChunk(file, "IEND", {});
}

Sheet::Sheet(std::string name, int pixelsPerUnit)
    : name_(std::move(name)), pixelsPerUnit_(pixelsPerUnit) {}

void Sheet::animation(const std::string& tag, int count, const FrameStyle& style,
                      const FrameDrawer& draw) {
    const int from = int(frames_.size());
    for (int i = 0; i < count; ++i) {
        Canvas canvas(style.width * kSuper, style.height * kSuper);
        Painter painter(canvas, style.height);
        draw(painter, i, count, float(i) / float(count));
        if (style.outline > 0)
            canvas.outlineUnder(int(style.outline * kSuper), style.outlineColour);
        frames_.push_back({style, canvas.downsample(kSuper)});
    }
    tags_.push_back({tag, from, int(frames_.size()) - 1});
}

void Sheet::write(const std::filesystem::path& directory) const {
    // Shelf packing in insertion order: animations stay together and read left to right.
    std::vector<Frame> frames = frames_;
    int x = kPadding, y = kPadding, shelf = 0, width = 0;
    for (Frame& f : frames) {
        if (x + f.style.width + kPadding > kMaxSheetWidth)
            x = kPadding, y += shelf + 2 * kPadding, shelf = 0;
        f.x = x, f.y = y;
        width = std::max(width, x + f.style.width + kPadding);
        x += f.style.width + 2 * kPadding;
        shelf = std::max(shelf, f.style.height);
    }
    const int height = y + shelf + kPadding;
    std::vector<uint8_t> image(size_t(width) * height * 4, 0);
    nlohmann::json jsonFrames = nlohmann::json::array();
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        for (int row = 0; row < f.style.height; ++row)
            std::copy_n(&f.rgba[size_t(row) * f.style.width * 4], f.style.width * 4,
                        &image[(size_t(f.y + row) * width + f.x) * 4]);
        wrapIntoPadding(image, width, f.x, f.y, f.style.width, f.style.height, f.style.tilesX,
                        f.style.tilesY);
        jsonFrames.push_back(
            {{"filename", name_ + " " + std::to_string(i)},
             {"frame", {{"x", f.x}, {"y", f.y}, {"w", f.style.width}, {"h", f.style.height}}},
             {"duration", f.style.durationMs},
             {"pivot", {{"x", f.style.pivot.x}, {"y", f.style.pivot.y}}}});
    }
    bleedColourIntoClear(image, width, height, kPadding);
    nlohmann::json tags = nlohmann::json::array();
    for (const Tag& t : tags_)
        tags.push_back(
            {{"name", t.name}, {"from", t.from}, {"to", t.to}, {"direction", "forward"}});
    const nlohmann::json doc = {{"frames", jsonFrames},
                                {"meta",
                                 {{"image", name_ + ".png"},
                                  {"size", {{"w", width}, {"h", height}}},
                                  {"pixelsPerUnit", pixelsPerUnit_},
                                  {"frameTags", tags}}}};
    writePng(directory / (name_ + ".png"), width, height, image);
    std::ofstream(directory / (name_ + ".json")) << doc.dump(1) << '\n';
}

}  // namespace artgen
