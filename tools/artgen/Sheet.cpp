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
// Transparent pixels between frames so linear filtering never bleeds a neighbour in.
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
            x = kPadding, y += shelf + kPadding, shelf = 0;
        f.x = x, f.y = y;
        x += f.style.width + kPadding;
        shelf = std::max(shelf, f.style.height);
        width = std::max(width, x);
    }
    const int height = y + shelf + kPadding;
    std::vector<uint8_t> image(size_t(width) * height * 4, 0);
    nlohmann::json jsonFrames = nlohmann::json::array();
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        for (int row = 0; row < f.style.height; ++row)
            std::copy_n(&f.rgba[size_t(row) * f.style.width * 4], f.style.width * 4,
                        &image[(size_t(f.y + row) * width + f.x) * 4]);
        jsonFrames.push_back(
            {{"filename", name_ + " " + std::to_string(i)},
             {"frame", {{"x", f.x}, {"y", f.y}, {"w", f.style.width}, {"h", f.style.height}}},
             {"duration", f.style.durationMs},
             {"pivot", {{"x", f.style.pivot.x}, {"y", f.style.pivot.y}}}});
    }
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
