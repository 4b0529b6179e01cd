// Phase 1: the objects of a file and their keys (name, id, tag, layer, transform), their
// children and their scripts, within the limits a file may ask of the engine.
#include <algorithm>

#include "platform/Log.hpp"
#include "platform/PartReaders.hpp"
#include "platform/ProjectSettings.hpp"
#include "platform/World.hpp"
#include "platform/level/LevelBuilder.hpp"
#include "platform/level/LevelFault.hpp"
#include "platform/level/LevelFile.hpp"

using namespace level_build;

namespace {
// The key list shown in the unknown-key fault. It is put together from kObjectKeys and the
// registered part readers, so a newly registered part appears in the message with no change here.
std::string objectKeysAndParts() {
    std::string out;
    for (std::string_view k : kObjectKeys) out.append(out.empty() ? "" : ", ").append(k);
    std::string parts;
    for (const auto& [key, reader] : PartReaders::all()) parts += (parts.empty() ? "" : ", ") + key;
    return out + (parts.empty() ? "" : " or a part: " + parts);
}
}  // namespace

bool level_build::isObjectKey(std::string_view key) {
    for (std::string_view k : kObjectKeys)
        if (k == key) return true;
    return false;
}

// Checks the whole document before it creates objects: each early return below comes before the
// first createObject call. Unknown top-level keys are reported but do not stop the build. fault()
// reports at the field entered last, so enterField has to come before the check it belongs to.
void LevelBuilder::readDocument(LevelShape shape) {
    const json& root = file_.json().root();
    enterField(root, "");
    if (!root.is_object()) {
        fault("not a level file (expected {\"objects\": [...]})");
        return;
    }
    const bool scene = shape == LevelShape::Scene;
    for (const auto& [key, value] : root.items())
        if (key != "objects" && key != "$schema" && !(scene && key == "sections")) {
            enterField(value, key);
            fault(scene ? "unknown key (expected \"objects\" or \"sections\")"
                        : "unknown key (expected \"objects\")");
        }
    const auto found = root.find("objects");
    // The root is entered under the path "objects" because the value itself may not exist; a fault
    // then still has a line to point at.
    enterField(root, "objects");
    if (found == root.end() || !found->is_array()) {
        fault("missing or not a list (expected \"objects\": [...])");
        return;
    }
    // Either the file's own list or, for a scene built as one of its sections, a patched copy held
    // in copies_. From here on only this list may be read, or the section's overrides would be
    // lost.
    const json* objects = scene ? &sectionObjects(root, *found) : &*found;
    if (shape == LevelShape::Template && objects->size() != 1) {
        enterField(*objects, "objects");
        fault("a template has " + std::to_string(objects->size()) +
              " top-level objects (expected exactly 1)");
        return;
    }
    // Counted before anything is built: refusing a huge file must cost no more than reading it.
    const Tally tally = countObjects(*objects);
    // countObjects stops once past a limit, so the tally is then only a lower bound. That is why
    // the message says "more than" and gives no count. Exactly 100000 objects still pass.
    if (tally.objects > static_cast<std::size_t>(kMaxLevelObjects)) {
        fault("more than " + std::to_string(kMaxLevelObjects) + " objects (expected fewer)");
        return;
    }
    if (tally.colliders > static_cast<std::size_t>(kMaxLevelColliders)) {
        fault("more than " + std::to_string(kMaxLevelColliders) +
              " colliders in the file (expected fewer)");
        return;
    }
    // With both limits kept the count never stopped early, so tally.objects is the full number the
    // file adds. This bound is on the world's live objects, those already there included, not on
    // the file alone.
    if (!world_.hasRoomFor(tally.objects)) {
        const std::string refusal =
            "refused: " + std::to_string(tally.objects) + " more objects would pass " +
            std::to_string(World::kMaxLiveObjects) + " live objects, " +
            std::to_string(world_.liveObjects()) + " now (expected fewer live objects)";
        // A template that breeds meets the bound with every copy it places, thousands a frame:
        // the log says so once a frame, with the count. A file loaded past it is a fault.
        if (placement_ != nullptr)
            devlog::repeated(
                "live-object bound: " + file_.displayName(),
                faultText(file_.displayName(), std::max(lineOf(*found), 1), "objects", refusal));
        else
            fault(refusal);
        // For a placed instance this return adds nothing to faults_; the caller only sees that no
        // objects were made.
        return;
    }
    SceneObject* parent = placement_ != nullptr ? placement_->parent : nullptr;
    // Depth 1 marks the top level: createObject uses it to collect roots_ and to apply the
    // placement.
    for (std::size_t i = 0; i < objects->size(); ++i)
        createObject((*objects)[i], "objects[" + std::to_string(i) + "]", parent, {}, 1);
}

/// Objects and colliders in a list and below it, placed templates included, stopping early
/// once past a limit.
LevelBuilder::Tally LevelBuilder::countObjects(const json& list) {
    Tally tally;
    for (const json& item : list) {
        // A placement is the template's objects, its root counted once among them.
        const LevelFile* placed = item.is_object() ? placedFile(item) : nullptr;
        // A placement adds nothing for itself. If its template has a root with two children,
        // countPlaced gives 3 and the total rises by 3, not 4. A placement whose template cannot
        // be found counts as one, as does an item that is not an object.
        if (placed == nullptr) ++tally.objects;
        if (!item.is_object()) continue;
        if (placed != nullptr) {
            const Tally inside = countPlaced(*placed);
            tally.objects += inside.objects;
            tally.colliders += inside.colliders;
        }
        const auto colliders = item.find("colliders");
        if (colliders != item.end() && colliders->is_array()) tally.colliders += colliders->size();
        const auto children = item.find("children");
        if (children != item.end() && children->is_array()) {
            const Tally below = countObjects(*children);
            tally.objects += below.objects;
            tally.colliders += below.colliders;
        }
        // Checked after each item's subtree is added, so a nested list that broke off here also
        // ends the lists around it.
        if (tally.objects > static_cast<std::size_t>(kMaxLevelObjects) ||
            tally.colliders > static_cast<std::size_t>(kMaxLevelColliders))
            break;
    }
    return tally;
}

// Creates one object and everything below it, parents before children. Parts are not built here:
// the node and its object go into objects_ for later. Returns null, with the fault already
// reported, when there is nothing to create.
SceneObject* LevelBuilder::createObject(const json& node, const std::string& path,
                                        SceneObject* parent, const Names& above, int depth) {
    enterField(node, path);
    if (!node.is_object()) {
        fault("not an object (expected {\"name\": ...})");
        return nullptr;
    }
    // placeTemplate calls back into this method with its copy of the template's root, at the same
    // depth and parent. That inner call records the object, so nothing may be recorded before this
    // line.
    if (node.contains("template")) return placeTemplate(node, path, parent, above, depth);
    std::string name = "Object";
    if (auto it = node.find("name"); it != node.end()) readString(*it, path + ".name", name);
    SceneObject& o = world_.createObject(name, parent);
    // The node is kept by address, so the json it lives in must neither move nor be freed while
    // objects_ is in use.
    objects_.push_back({&node, &o, path});
    if (depth == 1) roots_.push_back(&o);
    const auto join = [](const std::string& a, const std::string& b) {
        return a.empty() ? b : a + "/" + b;
    };
    // Two paths are kept because a placement may rename the template's root. Placing "Hunter" as
    // "Patrol West" gives the root inFile "Patrol West" and inTemplate "Hunter"; its child "Sight"
    // gets "Patrol West/Sight" and "Hunter/Sight". templateRoot is passed on empty, so it replaces
    // the root's name and no other.
    const Names names{
        join(above.inFile, name),
        join(above.inTemplate, above.templateRoot.empty() ? name : above.templateRoot), ""};
    // emplace keeps the first entry: of two objects with the same path of names, the path reaches
    // the one created first, and the other needs an id.
    objectPaths_.emplace(names.inFile, &o);
    // Lets the template's own references resolve inside this copy. With the scope "west." the
    // child above is also stored as "west.Hunter/Sight", the key object() builds from a reference
    // "Hunter/Sight" written in the template. Objects of the scene itself have no scope and skip
    // this.
    if (const std::string scope = scopeOf(node); !scope.empty())
        objectPaths_.emplace(scope + names.inTemplate, &o);

    for (const auto& [key, value] : node.items()) readObjectKey(o, key, value, path);
    // Runs after the object's own keys so that the placement wins over the position and rotation
    // in the file. These are world values, unlike the local ones readObjectKey sets; the authored
    // scale stays.
    if (depth == 1 && placement_ != nullptr) {
        o.setPosition(placement_->position);
        o.setRotation(placement_->rotation);
    }
    if (auto it = node.find("scripts"); it != node.end()) readScripts(o, *it, path + ".scripts");
    if (auto it = node.find("children"); it != node.end())
        readChildren(o, *it, path + ".children", names, depth);
    return &o;
}

// Applies one key to the object. Position, rotation and scale start from the object's current
// values, so whatever the codec leaves unset stays as it was.
void LevelBuilder::readObjectKey(SceneObject& o, const std::string& key, const json& value,
                                 const std::string& path) {
    enterField(value, path + "." + key);
    if (key == "id") {
        std::string id;
        // An object whose id is refused is still built; it just cannot be reached by that id.
        if (readId(value, id)) objectIds_.emplace(id, &o);
    } else if (key == "tag") {
        std::string tag = o.tag();
        if (readString(value, fieldPath_, tag)) o.setTag(tag);
    } else if (key == "layer") {
        readLayer(o, value);
    } else if (key == "active") {
        bool active = true;
        FieldCodec<bool>::read(value, active, *this);
        o.setActive(active);
    } else if (key == "position") {
        Vec3 p = o.localPosition();
        FieldCodec<Vec3>::read(value, p, *this);
        o.setLocalPosition(p);
    } else if (key == "rotation") {
        float degrees = o.localRotation();
        FieldCodec<float>::read(value, degrees, *this);
        o.setLocalRotation(degrees);
    } else if (key == "scale") {
        Vec3 s = o.localScale();
        FieldCodec<Vec3>::read(value, s, *this);
        o.setLocalScale(s);
    } else if (!isObjectKey(key) && PartReaders::find(key) == nullptr) {
        fault("unknown key (expected " + objectKeysAndParts() + ")");
    }
}

// On a fault `out` is left alone, so the caller's default stands. The value stays the current
// field afterwards, and a later fault() points at it until another enterField.
bool LevelBuilder::readString(const json& value, const std::string& path, std::string& out) {
    enterField(value, path);
    if (!value.is_string()) {
        fault("not a string (expected a string)");
        return false;
    }
    out = value.get<std::string>();
    return true;
}

// Gives back the id with its scope in front: "health" inside the placement "west" becomes
// "west.health". The caller must have entered the field, since fault() reports there. `id` is
// filled even when a duplicate makes this return false, so check the result before using it.
bool LevelBuilder::readId(const json& value, std::string& id) {
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
        fault("not an id (expected a non-empty string)");
        return false;
    }
    id = scopeOf(value) + value.get<std::string>();
    const int line = lineOf(value);
    // Objects and scripts share idLines_, so a script cannot take an object's id either. A failed
    // emplace leaves the first entry in place, which gives the message the line of the first use.
    auto [it, added] = idLines_.emplace(id, line);
    if (!added) {
        fault("the id \"" + id + "\" is already used on line " + std::to_string(it->second) +
              " (expected ids unique in the file)");
        return false;
    }
    return true;
}

void LevelBuilder::readLayer(SceneObject& o, const json& value) {
    // The range is checked as long long before narrowing to int; otherwise 4294967296 would be cut
    // to layer 0.
    if (value.is_number_integer() && value.get<long long>() >= 0 &&
        value.get<long long>() < kLayerCount) {
        o.setLayer(value.get<int>());
        return;
    }
    if (value.is_string()) {
        // Without settings every name gives -1 and ends in the fault below. The object then keeps
        // the layer it had.
        const int number = context_.settings != nullptr
                               ? context_.settings->layerNumber(value.get<std::string>())
                               : -1;
        if (number >= 0) {
            o.setLayer(number);
            return;
        }
        fault("no layer is named \"" + value.get<std::string>() +
              "\" (expected a layer name from project.json)");
        return;
    }
    fault("not a layer (expected a layer number 0..31 or a layer name)");
}

void LevelBuilder::readChildren(SceneObject& o, const json& children, const std::string& path,
                                const Names& names, int depth) {
    enterField(children, path);
    if (!children.is_array()) {
        fault("not a list (expected a list of objects)");
        return;
    }
    // `depth` is that of `o`. An object at level 63 may have children, at level 64; one at level
    // 64 may only have an empty list. Placed templates carry the depth on, so nesting through them
    // counts too.
    if (depth >= kMaxHierarchyDepth && !children.empty()) {
        fault("objects nested deeper than " + std::to_string(kMaxHierarchyDepth) +
              " levels (expected fewer)");
        return;
    }
    for (std::size_t i = 0; i < children.size(); ++i)
        createObject(children[i], path + "[" + std::to_string(i) + "]", &o, names, depth + 1);
}

void LevelBuilder::readScripts(SceneObject& o, const json& list, const std::string& path) {
    enterField(list, path);
    if (!list.is_array()) {
        fault("not a list (expected [{\"kind\": ..., \"enabled\": ..., \"fields\": {...}}])");
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i)
        readScript(o, list[i], path + "[" + std::to_string(i) + "]");
}

// Adds the script to the object but does not read its field values: these may refer to objects
// that do not exist yet. The item is kept in scripts_ for that. Unknown keys are reported and the
// script is still added; a missing or unknown kind adds none.
void LevelBuilder::readScript(SceneObject& o, const json& item, const std::string& path) {
    enterField(item, path);
    if (!item.is_object()) {
        fault("not a script (expected {\"kind\": ..., \"fields\": {...}})");
        return;
    }
    for (const auto& [key, value] : item.items())
        if (key != "kind" && key != "enabled" && key != "id" && key != "fields") {
            enterField(value, path + "." + key);
            fault("unknown key (expected kind, enabled, id or fields)");
        }
    const auto kindNode = item.find("kind");
    if (kindNode == item.end() || !kindNode->is_string()) {
        // With no "kind" there is no value to point at, so the fault takes the script item's line
        // but still names the path ".kind".
        enterField(kindNode == item.end() ? item : *kindNode, path + ".kind");
        fault("missing or not a string (expected the name of a script kind)");
        return;
    }
    const ScriptKind* kind = ScriptKinds::find(kindNode->get<std::string>());
    if (kind == nullptr) {
        enterField(*kindNode, path + ".kind");
        fault("unknown script kind \"" + kindNode->get<std::string>() +
              "\" (expected a registered script kind)");
        return;
    }
    // Read ahead of the other optional keys because addScript takes the enabled state when it
    // makes the script.
    bool enabled = true;
    if (auto it = item.find("enabled"); it != item.end()) {
        enterField(*it, path + ".enabled");
        FieldCodec<bool>::read(*it, enabled, *this);
    }
    Script* script = o.addScript(*kind, enabled);
    scripts_.push_back({&item, script, path});
    if (auto it = item.find("id"); it != item.end()) {
        enterField(*it, path + ".id");
        std::string id;
        if (readId(*it, id)) scriptIds_.emplace(id, script);
    }
    // Only the shape is checked here. The script already exists by now, so a wrong "fields" does
    // not remove it.
    if (auto it = item.find("fields"); it != item.end() && !it->is_object()) {
        enterField(*it, path + ".fields");
        fault("not an object (expected {\"fieldName\": value})");
    }
}
