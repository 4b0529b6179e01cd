#pragma once
// Level data names an object's platform parts by key ("body", "colliders", "sprite" ...). Each
// engine piece registers a reader for its keys; the level loader calls the reader with the
// key's JSON while it builds the object (before any creation step), and reports faults through
// the FieldReader at "objects[i].<key>...".

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

class SceneObject;
class FieldReader;

using PartReader = std::function<void(SceneObject& object, const nlohmann::json& value, FieldReader& reader)>;

class PartReaders {
public:
    /// Registers (or replaces) the reader of a part key.
    static void add(const std::string& key, PartReader reader);
    [[nodiscard]] static const PartReader* find(std::string_view key);
    [[nodiscard]] static const std::map<std::string, PartReader, std::less<>>& all();
};
