/*
 * Checks a content path rule by rule and stops at the first fault, naming it in why; an acceptable
 * path leaves why untouched.
 */
#include "platform/level/AssetPath.hpp"

bool isAcceptableContentPath(std::string_view path, std::string& why) {
    if (path.empty()) {
        why = "an empty path";
        return false;
    }
    if (path.front() == '/' || (path.size() >= 2 && path[1] == ':')) {
        why = "an absolute path";
        return false;
    }
    for (char c : path)
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20) {
            why = "a backslash or control character in the path";
            return false;
        }
    std::size_t start = 0;
    while (start <= path.size()) {
        // The last part has no slash after it, so npos is cut to the size: "art/.." yields "art",
        // then "..".
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (path.substr(start, end - start) == "..") {
            why = "a path that climbs out with \"..\"";
            return false;
        }
        start = end + 1;
    }
    return true;
}
