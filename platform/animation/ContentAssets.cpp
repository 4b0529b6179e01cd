/*
 * Loads sprite sheets and animator controllers from the content folder and keeps each outcome,
 * failures included, under the path it was asked for. A first request checks the path, reads the
 * file, parses it and stores the result beside its fault list; later requests are answered from
 * those maps without touching the disk. Sheets can also be requested while a controller is being
 * parsed, since the parser is handed this same cache. Pictures are never decoded here: only their
 * headers are read, to bound their size.
 */
#include "platform/animation/ContentAssets.hpp"

#include <array>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/ContentFolder.hpp"
#include "platform/Log.hpp"
#include "platform/animation/AnimatorController.hpp"

namespace {
// "art/player.json" gives "art"; a path without a slash gives an empty string, meaning the content
// folder itself.
std::string parentFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash);
}

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Faults go either to the caller's list or to the log, never to both.
void report(const std::string& path, const std::vector<std::string>& found,
            std::vector<std::string>* faults) {
    for (const std::string& f : found) {
        if (faults != nullptr)
            faults->push_back(path + ": " + f);
        else
            devLog(path + ": " + f);
    }
}
}  // namespace

ContentAssets::ContentAssets(std::filesystem::path contentFolder)
    : folder_(std::move(contentFolder)) {}

// Looks at the text alone, so it needs no folder and no disk access.
std::optional<std::string> ContentAssets::pathFault(std::string_view relative) {
    if (relative.empty()) return "an empty path (expected a path inside the content folder)";
    if (relative.front() == '/' || relative.front() == '\\' ||
        (relative.size() > 1 && relative[1] == ':'))
        return "an absolute path (expected a path inside the content folder)";
    for (const char c : relative) {
        if (c == '\\') return "a backslash (expected '/' between folders)";
        // Without the cast, a signed char would make UTF-8 bytes negative and have them refused as
        // control characters.
        if (static_cast<unsigned char>(c) < 0x20)
            return "a control character (expected a plain file path)";
    }
    // Compares whole parts between slashes: "a/../b" is refused, while "a..b/c" passes.
    std::size_t start = 0;
    while (true) {
        const std::size_t end = relative.find('/', start);
        if (relative.substr(start, end == std::string_view::npos ? end : end - start) == "..")
            return "'..' leaves the content folder (expected a path inside it)";
        if (end == std::string_view::npos) return std::nullopt;
        start = end + 1;
    }
}

// The text rules come first, so the link check only ever sees a plain relative path.
std::optional<std::string> ContentAssets::fileFault(std::string_view relative) const {
    if (auto fault = pathFault(relative)) return fault;
    return linkEscapeFault(folder_, relative);
}

// Joining with an absolute path would drop folder_ altogether, which is why the path must have
// been checked before.
std::filesystem::path ContentAssets::resolve(std::string_view relative) const {
    return folder_ / relative;
}

std::optional<nlohmann::json> ContentAssets::readJson(const std::string& relative,
                                                      std::vector<std::string>& faults) {
    // Counted before opening, so a failed attempt counts as well.
    ++reads_[relative];
    std::ifstream in(resolve(relative));
    if (!in) {
        faults.push_back("cannot open the file (expected it under the content folder)");
        return std::nullopt;
    }
    // Comments are allowed in our content files, as in the level data.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false, true);
    // Parsing runs with exceptions off; a syntax error comes back as a discarded value instead.
    if (j.is_discarded()) {
        faults.push_back("not valid JSON");
        return std::nullopt;
    }
    return j;
}

std::optional<std::pair<int, int>> ContentAssets::pictureSize(const std::string& relative,
                                                              std::vector<std::string>& faults) {
    ++reads_[relative];
    const auto size = pngSize(resolve(relative));
    if (auto fault = sizeFault(size)) {
        faults.push_back(*fault);
        return std::nullopt;
    }
    return size;
}

std::optional<SpriteSheet> ContentAssets::loadSheet(const std::string& path,
                                                    std::vector<std::string>& faults) {
    if (auto fault = fileFault(path)) {
        faults.push_back(*fault);
        return std::nullopt;
    }
    if (endsWith(path, ".png")) {
        const auto size = pictureSize(path, faults);
        if (!size) return std::nullopt;
        return singleImageSheet(path, size->first, size->second);
    }
    const auto json = readJson(path, faults);
    if (!json) return std::nullopt;
    auto sheet = parseSpriteSheet(*json, parentFolder(path), faults);
    if (!sheet) return std::nullopt;
    // This path comes from the sheet's own JSON, so it needs the same check as the caller's path
    // before the disk is touched.
    if (auto fault = fileFault(sheet->image)) {
        faults.push_back("meta.image: " + *fault);
        return std::nullopt;
    }
    // A missing picture only draws nothing (and says so when drawn); one that is there is read.
    std::error_code error;
    // With an error code, exists() returns false on failure instead of throwing, so such a picture
    // counts as missing.
    if (std::filesystem::exists(resolve(sheet->image), error)) {
        std::vector<std::string> pictureFaults;
        // A separate list lets the message gain its "meta.image: " prefix; pictureSize adds a
        // fault whenever it returns nothing, so front() has an element.
        if (!pictureSize(sheet->image, pictureFaults)) {
            faults.push_back("meta.image: " + pictureFaults.front());
            return std::nullopt;
        }
    }
    return sheet;
}

std::optional<std::string> ContentAssets::pictureFault(const std::filesystem::path& file) {
    return sizeFault(pngSize(file));
}

// The limit is inclusive: 4096 x 4096 passes, 4097 x 1 does not.
std::optional<std::string> ContentAssets::sizeFault(
    const std::optional<std::pair<int, int>>& size) {
    // Decoding takes width × height × 4 bytes, whatever the file's size: the header is read
    // and bounded before a picture is ever decoded.
    if (!size) return "cannot read the PNG (expected a PNG image)";
    if (size->first > kMaxPictureSide || size->second > kMaxPictureSide)
        return "a picture of " + std::to_string(size->first) + " x " +
               std::to_string(size->second) + " pixels (expected at most " +
               std::to_string(kMaxPictureSide) + " on each side)";
    return std::nullopt;
}

// Without `faults`, only the call that loads the sheet logs; with it, the stored faults are handed
// over again on every call.
const SpriteSheet* ContentAssets::sheet(std::string_view path, std::vector<std::string>* faults) {
    auto it = sheets_.find(path);
    if (it == sheets_.end()) {
        std::vector<std::string> found;
        auto loaded = loadSheet(std::string(path), found);
        // A failed load is stored too, as an empty optional, so a broken file is not read again.
        it = sheets_.emplace(std::string(path), std::move(loaded)).first;
        sheetFaults_[std::string(path)] = found;
        report(std::string(path), found, faults);
    } else if (faults != nullptr) {
        report(std::string(path), sheetFaults_[std::string(path)], faults);
    }
    // Map nodes do not move, so the pointer stays valid while other sheets are added.
    return it->second ? &*it->second : nullptr;
}

std::shared_ptr<const AnimatorController> ContentAssets::controller(
    std::string_view path, std::vector<std::string>* faults) {
    auto it = controllers_.find(path);
    if (it == controllers_.end()) {
        std::vector<std::string> found;
        std::shared_ptr<const AnimatorController> loaded;
        if (auto fault = fileFault(path)) {
            found.push_back(*fault);
        } else if (auto json = readJson(std::string(path), found)) {
            loaded = parseAnimatorController(*json, *this, found);
        }
        // Stored only after parsing; a null controller is kept like any other result.
        it = controllers_.emplace(std::string(path), loaded).first;
        controllerFaults_[std::string(path)] = found;
        report(std::string(path), found, faults);
    } else if (faults != nullptr) {
        report(std::string(path), controllerFaults_[std::string(path)], faults);
    }
    // The caller shares ownership with the cache.
    return it->second;
}

std::optional<std::pair<int, int>> pngSize(const std::filesystem::path& file) {
    // PNG: 8-byte signature, then the IHDR chunk (length, "IHDR", width, height big-endian).
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> head{};
    // A file shorter than 24 bytes fails here.
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
    constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(kSignature.begin(), kSignature.end(), head.begin())) return std::nullopt;
    // Bytes 00 00 01 40 give 1 * 256 + 64 = 320.
    auto be32 = [&](std::size_t at) {
        return static_cast<int>((head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) |
                                head[at + 3]);
    };
    // Width starts at 16, after the signature (8), chunk length (4) and chunk name (4).
    const int w = be32(16), h = be32(20);
    // A top bit set in the header turns the int negative, so oversized values are refused along
    // with zero.
    if (w <= 0 || h <= 0) return std::nullopt;
    return std::pair{w, h};
}
