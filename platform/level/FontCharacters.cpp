/*
 * Finds the strings of a JSON document that use characters outside the font's list. The caller
 * gets the list from fontCharactersOf and hands it to checkFontCharacters, so one reading can
 * serve many documents. List and texts go through the same decoder and are compared by code point,
 * not by byte.
 */
#include "platform/level/FontCharacters.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/level/JsonText.hpp"

namespace {
/// The characters of well-formed UTF-8 (the JSON reader refuses any other).
std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length, and 0x7F >> length keeps its payload bits. For the bytes
        // C3 A9 the length is 2, C3 & 1F gives 3, and (3 << 6) | 29 gives E9, which is U+00E9.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        // The bound on i + k stops a sequence cut short by the end of the text from reading past
        // it.
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(c);
        i += length;
    }
    return out;
}

std::string codePointName(char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

void checkText(const std::string& text, int line, const std::string& displayName,
               const std::u32string& carried, FaultList& faults) {
    for (const char32_t c : decodeUtf8(text)) {
        if (c == U'\n' || carried.find(c) != std::u32string::npos) continue;
        faults.push_back(faultText(displayName, line, "",
                                   "the text \"" + text + "\" uses " + codePointName(c) +
                                       ", which the game's font does not carry (expected only "
                                       "characters listed in " +
                                       kFontCharactersFile + ")"));
        return;  // one fault a text: the rest of it is the same mistake
    }
}

void checkValue(const JsonText& json, const nlohmann::json& value, const std::string& displayName,
                const std::u32string& carried, FaultList& faults) {
    if (value.is_string()) {
        checkText(value.get_ref<const std::string&>(), json.lineOf(value), displayName, carried,
                  faults);
    } else if (value.is_object()) {
        // Values are walked by reference because lineOf knows them by address and gives 0 for a
        // copy. A key has no line of its own, so its fault points at the line where its value
        // starts.
        for (const auto& [key, inner] : value.items()) {
            checkText(key, json.lineOf(inner), displayName, carried, faults);
            checkValue(json, inner, displayName, carried, faults);
        }
    } else if (value.is_array()) {
        for (const nlohmann::json& inner : value)
            checkValue(json, inner, displayName, carried, faults);
    }
}
}  // namespace

std::u32string fontCharactersOf(const std::filesystem::path& contentDir) {
    std::ifstream in(contentDir / kFontCharactersFile, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::u32string carried = decodeUtf8(text);
    // Line breaks only lay out the list; checkText lets them through without it.
    std::erase(carried, U'\n');
    return carried;
}

void checkFontCharacters(const JsonText& json, const std::string& displayName,
                         const std::u32string& carried, FaultList& faults) {
    // An empty list means there is nothing to compare with; going on would fault nearly every
    // text.
    if (!carried.empty()) checkValue(json, json.root(), displayName, carried, faults);
}
