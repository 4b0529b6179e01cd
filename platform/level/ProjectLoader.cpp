/*
 * Turns a project settings document into a ProjectSettings, starting from the defaults and
 * replacing them key by key. loadProjectSettings opens the file and hands its JSON to
 * readProjectSettings, which passes the larger keys to one helper each. They share a single
 * PlainReader: r.at sets the place that the next r.fault is reported for, so it has to come before
 * the checks on a value. Once the root is known to be an object, a fault in one entry doesn't stop
 * the reading of the others.
 */
#include "platform/level/ProjectLoader.hpp"

#include "platform/level/LevelFile.hpp"
#include "platform/level/PlainReader.hpp"

namespace {
using nlohmann::json;

// The document maps names to numbers, but out.layers is indexed by number, so each entry is turned
// round: "Ground": 8 puts "Ground" in slot 8.
void readLayers(const json& value, ProjectSettings& out, PlainReader& r) {
    r.at(value, "layers");
    if (!value.is_object()) return r.fault("not an object (expected {\"LayerName\": number})");
    for (const auto& [name, number] : value.items()) {
        r.at(number, "layers." + name);
        // The integer test comes first so that a value like 8.5 or "8" never reaches the
        // conversion, and the range test must pass before the number is used as an index below.
        if (!number.is_number_integer() || number.get<long long>() < 0 ||
            number.get<long long>() >= kLayerCount) {
            r.fault("not a layer number (expected a whole number 0..31)");
            continue;
        }
        std::string& slot = out.layers[number.get<std::size_t>()];
        // An empty slot means the number is still free. When two names claim one number, the one
        // met first keeps it.
        if (!slot.empty()) {
            r.fault("layer " + number.dump() + " is already named \"" + slot +
                    "\" (expected one name per layer)");
            continue;
        }
        if (name.empty()) {
            r.fault("an empty layer name (expected a name)");
            continue;
        }
        slot = name;
    }
}

// Gives -1 for a value that is neither a layer number in range nor a string. Names are looked up
// in the settings read so far.
int layerOf(const json& value, const ProjectSettings& settings) {
    if (value.is_number_integer() && value.get<long long>() >= 0 &&
        value.get<long long>() < kLayerCount)
        return value.get<int>();
    if (value.is_string()) return settings.layerNumber(value.get<std::string>());
    return -1;
}

void readIgnoredPairs(const json& value, ProjectSettings& out, PlainReader& r) {
    r.at(value, "ignoreCollisions");
    if (!value.is_array()) return r.fault("not a list (expected [[layerA, layerB], ...])");
    for (std::size_t i = 0; i < value.size(); ++i) {
        const json& pair = value[i];
        r.at(pair, "ignoreCollisions[" + std::to_string(i) + "]");
        // A value of the wrong shape gives -1 for both sides, so one test below covers bad shapes
        // and unknown layers alike. The size is checked before pair[0] and pair[1] are touched.
        const int a = pair.is_array() && pair.size() == 2 ? layerOf(pair[0], out) : -1;
        const int b = pair.is_array() && pair.size() == 2 ? layerOf(pair[1], out) : -1;
        if (a < 0 || b < 0) {
            r.fault("not a pair of known layers (expected [layerA, layerB] by name or number)");
            continue;
        }
        // Each layer holds a mask with one bit per other layer, and both masks must change to keep
        // the relation symmetric: for layers 3 and 10, bit 10 is cleared in collides[3] and bit 3
        // in collides[10].
        out.collides[static_cast<std::size_t>(a)] &= ~(1u << static_cast<unsigned>(b));
        out.collides[static_cast<std::size_t>(b)] &= ~(1u << static_cast<unsigned>(a));
    }
}

void readBindings(const json& value, ProjectSettings& out, PlainReader& r) {
    r.at(value, "inputBindings");
    if (!value.is_object()) return r.fault("not an object (expected {\"Input\": [\"Key\", ...]})");
    for (const auto& [input, keys] : value.items()) {
        r.at(keys, "inputBindings." + input);
        std::vector<std::string> names;
        FieldCodec<std::vector<std::string>>::read(keys, names, r);
        out.inputBindings[input] = std::move(names);
    }
}

void readPhysics(const json& root, ProjectSettings& out, PlainReader& r) {
    if (auto it = root.find("physicsStep"); it != root.end()) {
        r.at(*it, "physicsStep");
        // Read into a local first, so that a step out of range, such as 0.5, is reported without
        // replacing the default.
        float step = out.physicsStep;
        FieldCodec<float>::read(*it, step, r);
        if (step < kMinPhysicsStep || step > kMaxPhysicsStep)
            r.fault("a step of " + std::to_string(step) +
                    " s (expected seconds from 0.001 to 0.1)");
        else
            out.physicsStep = step;
    }
    if (auto it = root.find("gravity"); it != root.end()) {
        r.at(*it, "gravity");
        FieldCodec<Vec2>::read(*it, out.gravity, r);
    }
}
}  // namespace

ProjectSettings readProjectSettings(const JsonText& json, const std::string& displayName,
                                    FaultList& errors) {
    ProjectSettings out;
    PlainReader r(json, displayName, errors);
    const nlohmann::json& root = json.root();
    r.at(root, "");
    if (!root.is_object()) {
        r.fault("not an object (expected {\"layers\": ..., \"tags\": ...})");
        return out;
    }
    static const std::vector<std::string> known = {
        "$schema", "layers", "ignoreCollisions", "tags", "physicsStep", "gravity", "inputBindings"};
    // Reporting unknown keys keeps a misspelt one from passing as a key left out.
    for (const auto& [key, value] : root.items())
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            r.at(value, key);
            r.fault(
                "unknown key (expected layers, ignoreCollisions, tags, physicsStep, gravity or "
                "inputBindings)");
        }
    // Layers first: the collision pairs name them.
    if (auto it = root.find("layers"); it != root.end()) readLayers(*it, out, r);
    if (auto it = root.find("ignoreCollisions"); it != root.end()) readIgnoredPairs(*it, out, r);
    if (auto it = root.find("tags"); it != root.end()) {
        r.at(*it, "tags");
        FieldCodec<std::vector<std::string>>::read(*it, out.tags, r);
    }
    readPhysics(root, out, r);
    if (auto it = root.find("inputBindings"); it != root.end()) readBindings(*it, out, r);
    return out;
}

ProjectSettings loadProjectSettings(const std::filesystem::path& path, FaultList& errors) {
    auto file = LevelFile::read(path, path.filename().string(), errors);
    if (file == nullptr) return {};
    return readProjectSettings(file->json(), path.filename().string(), errors);
}
