/*
 * Checks the shape of a part's JSON and reports through the reader, leaving it to the caller to
 * stop.
 */
#include "platform/PartReaderKit.hpp"

bool isPartObject(const nlohmann::json& value, FieldReader& reader) {
    if (value.is_object()) return true;
    reader.fault("not an object (expected {key: value, ...})");
    return false;
}

// An array would be walked with its indices as keys, so check isPartObject first.
void refuseUnknownKeys(const nlohmann::json& value, std::initializer_list<std::string_view> known,
                       FieldReader& reader) {
    for (const auto& [key, item] : value.items()) {
        bool ok = false;
        std::string list;
        for (std::string_view k : known) {
            ok = ok || key == k;
            list += (list.empty() ? "" : ", ") + std::string(k);
        }
        if (!ok) KeyedReader(reader, key).fault("unknown key (expected " + list + ")");
    }
}
