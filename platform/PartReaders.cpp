/*
 * Keeps one program-wide map from part key to reader, filled by add and searched by find.
 */
#include "platform/PartReaders.hpp"

namespace {
std::map<std::string, PartReader, std::less<>>& table() {
    static std::map<std::string, PartReader, std::less<>> t;
    return t;
}
}  // namespace

void PartReaders::add(const std::string& key, PartReader reader) { table()[key] = std::move(reader); }

// The pointer stays valid as other keys are added, since map nodes don't move.
const PartReader* PartReaders::find(std::string_view key) {
    auto it = table().find(key);
    return it == table().end() ? nullptr : &it->second;
}

const std::map<std::string, PartReader, std::less<>>& PartReaders::all() { return table(); }
