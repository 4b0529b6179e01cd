#pragma once
// A file of the content folder named by level data (a picture, a sound, an animation): always
// relative to the content folder, never absolute, never climbing out with "..".

#include <string>
#include <string_view>

#include "platform/FieldCodec.hpp"

struct AssetPath {
    /// Content-relative, '/'-separated ("art/player.png"); empty means none.
    std::string path;
    bool operator==(const AssetPath&) const = default;
};

/// True when `path` stays inside the content folder: not empty, not absolute (no leading '/',
/// '\' or drive letter), no ".." part, no backslash, no control character. Otherwise `why`
/// says what is wrong.
bool isAcceptableContentPath(std::string_view path, std::string& why);

template <>
struct FieldCodec<AssetPath> {
    static std::string expected() { return "a content-relative file path"; }
    static void read(const nlohmann::json& j, AssetPath& out, FieldReader& r) {
        if (j.is_null()) {
            out = {};
            return;
        }
        std::string why;
        if (!j.is_string()) {
            r.fault("not a string (expected " + expected() + ")");
        } else if (!isAcceptableContentPath(j.get_ref<const std::string&>(), why)) {
            r.fault(why + " (expected " + expected() + ")");
        } else {
            out.path = j.get<std::string>();
        }
    }
};
