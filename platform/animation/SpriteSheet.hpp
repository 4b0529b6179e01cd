#pragma once
// A sprite sheet as Aseprite exports it ("Array" layout): one PNG plus JSON listing each frame's
// rectangle and duration, and named frame ranges ("tags") that animation clips play.
//
//   { "frames": [ { "frame": {"x":0,"y":0,"w":64,"h":64}, "duration": 100,
//                   "pivot": {"x":0.5,"y":0} } ],
//     "meta": { "image": "player.png", "pixelsPerUnit": 100,
//               "frameTags": [ {"name":"run","from":0,"to":5,"direction":"forward"} ] } }
//
// A pivot is the frame's anchor as fractions of its size, x from the left and y from the
// bottom (default the centre); the object's position lands on it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/Types.hpp"

struct SheetFrame {
    int x = 0, y = 0, w = 0, h = 0;  // pixels in the sheet's image
    float duration = 0.1f;           // seconds
    Vec2 pivot{0.5f, 0.5f};
};

enum class TagDirection { Forward, Reverse, PingPong };

struct SheetTag {
    std::string name;
    int from = 0;
    int to = 0;
    TagDirection direction = TagDirection::Forward;
};

struct SpriteSheet {
    /// Content-relative path of the PNG.
    std::string image;
    /// Image pixels per world unit.
    float pixelsPerUnit = 100.0f;
    std::vector<SheetFrame> frames;
    std::vector<SheetTag> tags;

    [[nodiscard]] const SheetTag* tag(std::string_view name) const;
    /// Frame indices a tag plays, in order (ping-pong goes there and back without repeating
    /// the ends).
    [[nodiscard]] std::vector<int> tagFrames(const SheetTag& tag) const;
};

/// Parses sheet JSON. `imageFolder` is the content-relative folder of the JSON file (the image
/// is named relative to it). Appends one message per fault ("frames[2].duration: ...") and
/// returns nothing when the sheet cannot be used.
std::optional<SpriteSheet> parseSpriteSheet(const nlohmann::json& json,
                                            const std::string& imageFolder,
                                            std::vector<std::string>& faults);

/// A sheet of one frame covering a whole PNG of `w` x `h` pixels.
SpriteSheet singleImageSheet(const std::string& image, int w, int h);
