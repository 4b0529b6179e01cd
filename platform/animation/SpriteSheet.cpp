/*
 * Turns parsed sheet JSON into a SpriteSheet, or into a list of faults. Frames are read first,
 * then the image path and scale, then the tags, whose ranges are checked against the frames
 * already read. Reading goes on after most faults so that one pass can report several, and a sheet
 * is returned if none was added. A finished sheet then tells which frames a named tag plays.
 */
#include "platform/animation/SpriteSheet.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

namespace {
using nlohmann::json;

// The range is tested as long long before the value is narrowed to int, so a huge number is
// refused rather than cut down to a plausible one. On failure out keeps its old value.
bool readInt(const json& j, const char* key, int& out, const std::string& where,
             std::vector<std::string>& faults) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer() || it->get<long long>() < 0 ||
        it->get<long long>() > 1'000'000) {
        faults.push_back(where + "." + key +
                         ": missing or not a whole number >= 0 (expected pixels)");
        return false;
    }
    out = it->get<int>();
    return true;
}

// Takes a finite number of either sign; parseSpriteSheet adds its own above-zero test for
// pixelsPerUnit.
bool readFraction(const json& j, const char* key, float& out) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return false;
    const double v = it->get<double>();
    if (!std::isfinite(v)) return false;
    out = static_cast<float>(v);
    return true;
}

std::optional<SheetFrame> readFrame(const json& f, const std::string& where,
                                    std::vector<std::string>& faults) {
    SheetFrame out;
    const auto rect = f.find("frame");
    if (!f.is_object() || rect == f.end() || !rect->is_object()) {
        faults.push_back(where + ".frame: missing (expected {x, y, w, h})");
        return std::nullopt;
    }
    bool ok = readInt(*rect, "x", out.x, where + ".frame", faults);
    // readInt stands left of && so that it runs even after an earlier failure, and each bad value
    // gets its own message.
    ok = readInt(*rect, "y", out.y, where + ".frame", faults) && ok;
    ok = readInt(*rect, "w", out.w, where + ".frame", faults) && ok;
    ok = readInt(*rect, "h", out.h, where + ".frame", faults) && ok;
    if (ok && (out.w == 0 || out.h == 0)) {
        faults.push_back(where + ".frame: empty rectangle (expected w and h above 0)");
        ok = false;
    }
    if (const auto d = f.find("duration"); d != f.end()) {
        if (!d->is_number() || !std::isfinite(d->get<double>()) || d->get<double>() <= 0) {
            faults.push_back(where + ".duration: not a positive number (expected milliseconds)");
            ok = false;
        } else {
            // 100 milliseconds become 0.1 seconds; without a duration the frame keeps SheetFrame's
            // default.
            out.duration = static_cast<float>(d->get<double>() / 1000.0);
        }
    }
    if (const auto p = f.find("pivot"); p != f.end()) {
        if (!p->is_object() || !readFraction(*p, "x", out.pivot.x) ||
            !readFraction(*p, "y", out.pivot.y)) {
            faults.push_back(where + ".pivot: not {x, y} (expected fractions of the frame, 0..1)");
            ok = false;
        }
    }
    return ok ? std::optional(out) : std::nullopt;
}

std::optional<TagDirection> directionNamed(const std::string& name) {
    if (name == "forward") return TagDirection::Forward;
    if (name == "reverse") return TagDirection::Reverse;
    if (name == "pingpong") return TagDirection::PingPong;
    return std::nullopt;
}

void readTags(const json& meta, SpriteSheet& sheet, std::vector<std::string>& faults) {
    const auto tags = meta.find("frameTags");
    if (tags == meta.end()) return;
    if (!tags->is_array()) {
        faults.push_back("meta.frameTags: not a list (expected [{name, from, to, direction}])");
        return;
    }
    // With six frames last is 5, so a tag 0..5 fits and 0..6 does not. A frame that failed to read
    // is not counted, but then the sheet is refused anyway.
    const int last = static_cast<int>(sheet.frames.size()) - 1;
    for (std::size_t i = 0; i < tags->size(); ++i) {
        const json& t = (*tags)[i];
        const std::string where = "meta.frameTags[" + std::to_string(i) + "]";
        SheetTag tag;
        if (!t.is_object() || !t.contains("name") || !t["name"].is_string()) {
            faults.push_back(where + ".name: missing (expected a string)");
            continue;
        }
        tag.name = t["name"].get<std::string>();
        if (!readInt(t, "from", tag.from, where, faults) ||
            !readInt(t, "to", tag.to, where, faults))
            continue;
        if (tag.from > tag.to || tag.to > last) {
            faults.push_back(
                where + ": frames " + std::to_string(tag.from) + ".." + std::to_string(tag.to) +
                " outside the sheet (expected from <= to <= " + std::to_string(last) + ")");
            continue;
        }
        // A missing direction, or one that is no string, counts as forward; a string outside the
        // three names is a fault.
        const std::string dir = t.contains("direction") && t["direction"].is_string()
                                    ? t["direction"].get<std::string>()
                                    : "forward";
        const auto direction = directionNamed(dir);
        if (!direction) {
            faults.push_back(where + ".direction: '" + dir +
                             "' (expected forward, reverse or pingpong)");
            continue;
        }
        tag.direction = *direction;
        sheet.tags.push_back(std::move(tag));
    }
}
}  // namespace

// With duplicate names the first tag wins. The pointer leads into tags, so it holds until that
// list changes or the sheet goes away.
const SheetTag* SpriteSheet::tag(std::string_view name) const {
    for (const SheetTag& t : tags)
        if (t.name == name) return &t;
    return nullptr;
}

std::vector<int> SpriteSheet::tagFrames(const SheetTag& t) const {
    std::vector<int> out;
    for (int i = t.from; i <= t.to; ++i) out.push_back(i);
    // The braces build the vector from two reverse iterators: 2..4 gives 4, 3, 2.
    if (t.direction == TagDirection::Reverse) return {out.rbegin(), out.rend()};
    // The way back skips both ends: 0..3 gives 0, 1, 2, 3, 2, 1, so a looped clip shows neither
    // end twice in a row. A tag of one or two frames gains nothing here.
    if (t.direction == TagDirection::PingPong)
        for (int i = t.to - 1; i > t.from; --i) out.push_back(i);
    return out;
}

std::optional<SpriteSheet> parseSpriteSheet(const json& j, const std::string& imageFolder,
                                            std::vector<std::string>& faults) {
    // The caller's list may already hold messages, so success is judged by whether it grew during
    // this call.
    const std::size_t faultsBefore = faults.size();
    SpriteSheet sheet;
    const auto frames = j.is_object() ? j.find("frames") : j.end();
    if (frames == j.end() || !frames->is_array() || frames->empty()) {
        faults.push_back("frames: missing or empty (expected a list of {frame, duration})");
        return std::nullopt;
    }
    for (std::size_t i = 0; i < frames->size(); ++i)
        if (auto f = readFrame((*frames)[i], "frames[" + std::to_string(i) + "]", faults))
            sheet.frames.push_back(*f);
    const json meta = j.value("meta", json::object());
    const std::string image = meta.is_object() ? meta.value("image", std::string{}) : std::string{};
    if (image.empty()) {
        faults.push_back("meta.image: missing (expected the PNG's file name)");
    } else {
        // An empty folder must not add a slash: ContentAssets would refuse "/player.png" as an
        // absolute path.
        sheet.image = imageFolder.empty() ? image : imageFolder + "/" + image;
    }
    if (meta.is_object() && meta.contains("pixelsPerUnit")) {
        float ppu = 0.0f;
        if (!readFraction(meta, "pixelsPerUnit", ppu) || ppu <= 0.0f)
            faults.push_back(
                "meta.pixelsPerUnit: not a positive number (expected pixels per world unit)");
        else
            sheet.pixelsPerUnit = ppu;
    }
    if (meta.is_object()) readTags(meta, sheet, faults);
    if (faults.size() != faultsBefore) return std::nullopt;
    return sheet;
}

// The sheet has no tags and keeps the default scale; its frame lasts one second and is anchored at
// the centre.
SpriteSheet singleImageSheet(const std::string& image, int w, int h) {
    SpriteSheet sheet;
    sheet.image = image;
    sheet.frames.push_back(SheetFrame{0, 0, w, h, 1.0f, {0.5f, 0.5f}});
    return sheet;
}
