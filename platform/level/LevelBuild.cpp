#include "platform/level/LevelBuild.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <exception>
#include <limits>
#include <memory>
#include <unordered_map>

#include "platform/FieldCodec.hpp"
#include "platform/Log.hpp"
#include "platform/PartReaders.hpp"
#include "platform/ProjectSettings.hpp"
#include "platform/World.hpp"
#include "platform/level/LevelFile.hpp"
#include "platform/level/TemplateLibrary.hpp"
#include "platform/level/TemplateOverride.hpp"

namespace {
using nlohmann::json;

constexpr std::array<std::string_view, 10> kObjectKeys = {
    "name", "id", "tag", "layer", "active", "position", "rotation", "scale", "children", "scripts"};

bool isObjectKey(std::string_view key) {
    for (std::string_view k : kObjectKeys)
        if (k == key) return true;
    return false;
}

std::string typeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : type.name();
}

std::string listOf(const std::vector<std::string>& names) {
    if (names.empty()) return "none";
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

std::string objectKeysAndParts() {
    std::string out;
    for (std::string_view k : kObjectKeys) out.append(out.empty() ? "" : ", ").append(k);
    std::string parts;
    for (const auto& [key, reader] : PartReaders::all()) parts += (parts.empty() ? "" : ", ") + key;
    return out + (parts.empty() ? "" : " or a part: " + parts);
}

/// Path of `target` below `within` ("[2].target"), found by address; false if not inside.
bool pathBelow(const json& within, const json* target, std::string& out) {
    if (&within == target) return true;
    if (within.is_array()) {
        for (std::size_t i = 0; i < within.size(); ++i) {
            std::string sub;
            if (pathBelow(within[i], target, sub)) {
                out += "[" + std::to_string(i) + "]" + sub;
                return true;
            }
        }
    } else if (within.is_object()) {
        for (const auto& [key, value] : within.items()) {
            std::string sub;
            if (pathBelow(value, target, sub)) {
                out += "." + key + sub;
                return true;
            }
        }
    }
    return false;
}

struct ObjectEntry {
    const json* node;
    SceneObject* object;
    std::string path;
};

struct ScriptEntry {
    const json* node;
    Script* script;
    std::string path;
};

class LevelBuilder final : public FieldReader {
  public:
    LevelBuilder(World& world, const LevelFile& file, const LevelContext& context,
                 FaultList& faults)
        : world_(world), file_(file), context_(context), faults_(faults) {}

    std::vector<SceneObject*> build(LevelShape shape, FaultPolicy policy,
                                    const Placement* placement) {
        const std::size_t faultsBefore = faults_.size();
        World::Construction batch(world_);
        placement_ = placement;
        placing_.push_back(&file_);  // a template placing itself is caught at once
        readDocument(shape);
        readParts();
        readFields();
        const bool faulty = faults_.size() > faultsBefore;
        if (policy == FaultPolicy::AlwaysDiscard ||
            (policy == FaultPolicy::RefuseFaulty && faulty)) {
            discard();
            return {};
        }
        for (std::size_t i = faultsBefore; i < faults_.size(); ++i) devLog(faults_[i]);
        return roots_;
    }

    // ---- FieldReader ---------------------------------------------------------------------
    void fault(const std::string& message) override {
        if (fieldNode_ != nullptr && faultAtNamedPath(message)) return;
        faultAt(fieldNode_ != nullptr ? *fieldNode_ : file_.json().root(), fieldPath_, message);
    }

    SceneObject* object(const json& ref) override {
        if (ref.is_null()) return nullptr;
        if (!ref.is_string()) {
            faultIn(ref, "not an object reference (expected an object's id or path, or null)");
            return nullptr;
        }
        const auto& key = ref.get_ref<const std::string&>();
        if (SceneObject* o = findObject(scopeOf(ref) + key)) return o;
        faultIn(ref, "no object has the id or path \"" + key +
                         "\" (expected the id or path of an object in " + file_.displayName() +
                         ")");
        return nullptr;
    }

    Script* script(const json& ref, const ScriptKind& kind) override {
        if (ref.is_null()) return nullptr;
        if (ref.is_object()) return scriptByObjectAndKind(ref, kind);
        if (!ref.is_string()) {
            faultIn(ref,
                    "not a script reference (expected a script's id, an object reference or "
                    "{\"object\": ..., \"kind\": ...})");
            return nullptr;
        }
        const auto& key = ref.get_ref<const std::string&>();
        if (auto it = scriptIds_.find(scopeOf(ref) + key); it != scriptIds_.end()) {
            if (&it->second->kind() == &kind) return it->second;
            faultIn(ref, "the script \"" + key + "\" is a " + it->second->kind().name +
                             " (expected a " + kind.name + ")");
            return nullptr;
        }
        SceneObject* o = object(ref);
        if (o == nullptr) return nullptr;
        if (Script* s = o->getScript(kind)) return s;
        faultIn(ref, "the object \"" + key + "\" has no " + kind.name +
                         " (expected an object carrying one)");
        return nullptr;
    }

    /// A script of any kind: by its id, or by `{"object": ..., "kind": ...}`.
    Script* anyScript(const json& ref) override {
        if (ref.is_null()) return nullptr;
        if (ref.is_string()) {
            if (auto it = scriptIds_.find(scopeOf(ref) + ref.get<std::string>());
                it != scriptIds_.end())
                return it->second;
            faultIn(ref, "no script has the id " + ref.dump() +
                             " (expected a script's id, or {\"object\": ..., \"kind\": ...})");
            return nullptr;
        }
        const auto kindName = ref.is_object() ? ref.find("kind") : ref.end();
        if (kindName == ref.end() || !kindName->is_string()) {
            faultIn(ref,
                    "a reference to a script of any kind must name it (expected a script's id, or "
                    "{\"object\": ..., \"kind\": ...})");
            return nullptr;
        }
        const ScriptKind* kind = ScriptKinds::find(kindName->get<std::string>());
        if (kind == nullptr) {
            faultIn(*kindName, "unknown script kind " + kindName->dump() +
                                   " (expected a registered script kind)");
            return nullptr;
        }
        return script(ref, *kind);
    }

    Part* part(const json& ref, const PartType& wanted) override {
        SceneObject* o = object(ref);
        if (o == nullptr) return nullptr;
        for (const auto& p : o->parts())
            if (wanted.accepts(*p)) return p.get();
        faultIn(ref, "the object \"" + ref.get<std::string>() + "\" has no " +
                         typeName(wanted.type) + " (expected an object carrying one)");
        return nullptr;
    }

    TemplateRef templ(const json& ref) override {
        if (ref.is_null()) return nullptr;
        if (!ref.is_string()) {
            faultIn(ref, "not a template name (expected a template's name, or null)");
            return nullptr;
        }
        const auto& name = ref.get_ref<const std::string&>();
        if (context_.templates == nullptr) {
            faultIn(ref, "templates cannot be used here (expected no template)");
            return nullptr;
        }
        TemplateLibrary::Lookup lookup = context_.templates->find(name, faults_);
        if (lookup.status == TemplateLibrary::Status::Missing)
            faultIn(ref, "no template named \"" + name + "\" (expected a file templates/" + name +
                             ".json)");
        else if (lookup.status == TemplateLibrary::Status::Faulty)
            faultIn(ref, "the template \"" + name +
                             "\" has faults (expected a template without faults)");
        return lookup.found;
    }

    void eventList(const json& value, EventList& out) override {
        if (value.is_null()) return;
        if (!value.is_array()) {
            faultIn(
                value,
                "not a list of events (expected [{\"target\", \"script\", \"method\", \"arg\"}])");
            return;
        }
        for (const json& item : value) readEvent(item, out);
    }

  private:
    /// `{"object": ref, "kind": "Kind"}`: the kind is the one the field asks for, named.
    Script* scriptByObjectAndKind(const json& ref, const ScriptKind& kind) {
        for (const auto& [key, value] : ref.items())
            if (key != "object" && key != "kind")
                faultIn(value, "unknown key (expected object or kind)");
        const auto named = ref.find("kind");
        if (named != ref.end() && (!named->is_string() || named->get<std::string>() != kind.name)) {
            faultIn(*named,
                    "the kind " + named->dump() + " does not fit (expected \"" + kind.name + "\")");
            return nullptr;
        }
        const auto target = ref.find("object");
        if (target == ref.end()) {
            faultIn(
                ref,
                "a script reference without an object (expected {\"object\": ..., \"kind\": ...})");
            return nullptr;
        }
        SceneObject* o = object(*target);
        if (o == nullptr) return nullptr;
        if (Script* s = o->getScript(kind)) return s;
        faultIn(*target, "the object \"" + o->name() + "\" has no " + kind.name +
                             " (expected an object carrying one)");
        return nullptr;
    }

    // ---- reporting -----------------------------------------------------------------------
    void faultAt(const json& node, const std::string& path, const std::string& message) {
        int line = lineOf(node);
        if (line == 0 && fieldNode_ != nullptr) line = lineOf(*fieldNode_);
        const auto origin = origins_.find(&node);
        const bool overridden = origin != origins_.end() && !origin->second.path.empty();
        faults_.push_back(faultText(file_.displayName(), line == 0 ? 1 : line,
                                    overridden ? origin->second.path : path, message));
    }
    /// A fault at a value inside the field being read (a list item, an event's key).
    void faultIn(const json& node, const std::string& message) {
        std::string path = fieldPath_;
        if (fieldNode_ != nullptr) pathBelow(*fieldNode_, &node, path);
        faultAt(node, path, message);
    }
    /// Part readers name the value inside their part at the start of a message
    /// ("colliders[0].radius: ..."), from the part's key or below it. When that path exists in
    /// the field, the fault goes to its line and the path joins the field path.
    bool faultAtNamedPath(const std::string& message) {
        const std::size_t colon = message.find(": ");
        if (colon == std::string::npos || colon == 0) return false;
        std::string named = message.substr(0, colon);
        const std::string key = fieldPath_.substr(fieldPath_.find_last_of('.') + 1);
        std::string basePath = fieldPath_;
        if (named.rfind(key, 0) == 0 && named.size() > key.size() &&
            (named[key.size()] == '[' || named[key.size()] == '.'))
            named = named.substr(key.size());
        else
            named = "." + named;
        const json* node = followPath(*fieldNode_, named);
        if (node == nullptr) return false;
        faultAt(*node, basePath + named, message.substr(colon + 2));
        return true;
    }

    /// Follows ".key" and "[index]" steps below `from`; null when a step does not exist.
    static const json* followPath(const json& from, const std::string& steps) {
        const json* node = &from;
        std::size_t i = 0;
        while (i < steps.size()) {
            if (steps[i] == '[') {
                const std::size_t close = steps.find(']', i);
                if (close == std::string::npos || !node->is_array()) return nullptr;
                const std::string digits = steps.substr(i + 1, close - i - 1);
                if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
                    digits.size() > 9)
                    return nullptr;
                const std::size_t index = std::stoul(digits);
                if (index >= node->size()) return nullptr;
                node = &(*node)[index];
                i = close + 1;
            } else if (steps[i] == '.') {
                const std::size_t end = std::min(steps.find_first_of(".[", i + 1), steps.size());
                const std::string name = steps.substr(i + 1, end - i - 1);
                if (!node->is_object()) return nullptr;
                const auto it = node->find(name);
                if (it == node->end()) return nullptr;
                node = &*it;
                i = end;
            } else {
                return nullptr;
            }
        }
        return node;
    }

    void enterField(const json& node, std::string path) {
        fieldNode_ = &node;
        fieldPath_ = std::move(path);
    }

    // ---- phase 1: objects and scripts ----------------------------------------------------
    void readDocument(LevelShape shape) {
        const json& root = file_.json().root();
        enterField(root, "");
        if (!root.is_object()) {
            fault("not a level file (expected {\"objects\": [...]})");
            return;
        }
        for (const auto& [key, value] : root.items())
            if (key != "objects" && key != "$schema") {
                enterField(value, key);
                fault("unknown key (expected \"objects\")");
            }
        const auto objects = root.find("objects");
        enterField(root, "objects");
        if (objects == root.end() || !objects->is_array()) {
            fault("missing or not a list (expected \"objects\": [...])");
            return;
        }
        if (shape == LevelShape::Template && objects->size() != 1) {
            enterField(*objects, "objects");
            fault("a template has " + std::to_string(objects->size()) +
                  " top-level objects (expected exactly 1)");
            return;
        }
        // Counted before anything is built: refusing a huge file must cost no more than reading it.
        const Tally tally = countObjects(*objects);
        if (tally.objects > static_cast<std::size_t>(kMaxLevelObjects)) {
            fault("more than " + std::to_string(kMaxLevelObjects) + " objects (expected fewer)");
            return;
        }
        if (tally.colliders > static_cast<std::size_t>(kMaxLevelColliders)) {
            fault("more than " + std::to_string(kMaxLevelColliders) +
                  " colliders in the file (expected fewer)");
            return;
        }
        if (!world_.hasRoomFor(tally.objects)) {
            fault("refused: " + std::to_string(tally.objects) + " more objects would pass " +
                  std::to_string(World::kMaxLiveObjects) + " live objects, " +
                  std::to_string(world_.liveObjects()) + " now (expected fewer live objects)");
            return;
        }
        SceneObject* parent = placement_ != nullptr ? placement_->parent : nullptr;
        for (std::size_t i = 0; i < objects->size(); ++i)
            createObject((*objects)[i], "objects[" + std::to_string(i) + "]", parent, {}, 1);
    }

    struct Tally {
        std::size_t objects = 0;
        std::size_t colliders = 0;
    };
    /// Objects and colliders in a list and below it, placed templates included, stopping early
    /// once past a limit.
    Tally countObjects(const json& list) {
        Tally tally;
        for (const json& item : list) {
            ++tally.objects;
            if (!item.is_object()) continue;
            if (const LevelFile* placed = placedFile(item)) {
                const Tally inside = countPlaced(*placed);
                tally.objects += inside.objects;
                tally.colliders += inside.colliders;
            }
            const auto colliders = item.find("colliders");
            if (colliders != item.end() && colliders->is_array())
                tally.colliders += colliders->size();
            const auto children = item.find("children");
            if (children != item.end() && children->is_array()) {
                const Tally below = countObjects(*children);
                tally.objects += below.objects;
                tally.colliders += below.colliders;
            }
            if (tally.objects > static_cast<std::size_t>(kMaxLevelObjects) ||
                tally.colliders > static_cast<std::size_t>(kMaxLevelColliders))
                break;
        }
        return tally;
    }

    /// An object's path of names from the file's top level, and (inside a placed template)
    /// from the template's own top level, which the template's references use.
    struct Names {
        std::string inFile;
        std::string inTemplate;
        std::string templateRoot;  // the template root's own name, for its first step
    };

    SceneObject* createObject(const json& node, const std::string& path, SceneObject* parent,
                              const Names& above, int depth) {
        enterField(node, path);
        if (!node.is_object()) {
            fault("not an object (expected {\"name\": ...})");
            return nullptr;
        }
        if (node.contains("template")) return placeTemplate(node, path, parent, above, depth);
        std::string name = "Object";
        if (auto it = node.find("name"); it != node.end()) readString(*it, path + ".name", name);
        SceneObject& o = world_.createObject(name, parent);
        objects_.push_back({&node, &o, path});
        if (depth == 1) roots_.push_back(&o);
        const auto join = [](const std::string& a, const std::string& b) {
            return a.empty() ? b : a + "/" + b;
        };
        const Names names{
            join(above.inFile, name),
            join(above.inTemplate, above.templateRoot.empty() ? name : above.templateRoot), ""};
        objectPaths_.emplace(names.inFile, &o);
        if (const std::string scope = scopeOf(node); !scope.empty())
            objectPaths_.emplace(scope + names.inTemplate, &o);

        for (const auto& [key, value] : node.items()) readObjectKey(o, key, value, path);
        if (depth == 1 && placement_ != nullptr) {
            o.setPosition(placement_->position);
            o.setRotation(placement_->rotation);
        }
        if (auto it = node.find("scripts"); it != node.end())
            readScripts(o, *it, path + ".scripts");
        if (auto it = node.find("children"); it != node.end())
            readChildren(o, *it, path + ".children", names, depth);
        return &o;
    }

    // ---- placed templates ----------------------------------------------------------------
    // A placement is built from a copy of the template's top-level object with the overrides
    // written into it. Ids inside the copy live under the placement's own id ("west" makes the
    // template's "health" into "west.health"; without an id the scene cannot name them), so two
    // placements never clash and the scene can still reach into one, by such an id or by a path
    // of names ("Hunter Patrol West/Hunter/Sight"). References the template wrote resolve inside
    // the copy; references written in the scene (overrides included) resolve in the scene.
    static constexpr std::array<std::string_view, 9> kPlacementKeys = {
        "template", "id",    "name",      "active",    "position",
        "rotation", "scale", "overrides", "addScripts"};

    /// Where a copied value came from: its line in this file and, for values the scene wrote,
    /// the path that names them there. `scope` prefixes the ids its references mean.
    struct Origin {
        int line = 0;
        std::string path;
        std::string scope;
    };

    int lineOf(const json& node) const {
        const auto origin = origins_.find(&node);
        return origin != origins_.end() ? origin->second.line : file_.json().lineOf(node);
    }

    std::string scopeOf(const json& node) const {
        auto origin = origins_.find(&node);
        if (origin == origins_.end() && fieldNode_ != nullptr) origin = origins_.find(fieldNode_);
        return origin != origins_.end() ? origin->second.scope : "";
    }

    /// The template file a placement names, when it names one that loads cleanly.
    const LevelFile* placedFile(const json& node) {
        const auto name = node.find("template");
        if (name == node.end() || !name->is_string() || context_.templates == nullptr)
            return nullptr;
        FaultList ignored;  // reported when the placement is built
        const auto found = std::dynamic_pointer_cast<const LevelTemplate>(
            context_.templates->find(name->get<std::string>(), ignored).found);
        return found != nullptr ? &found->file() : nullptr;
    }

    Tally countPlaced(const LevelFile& file) {
        if (std::find(placing_.begin(), placing_.end(), &file) != placing_.end()) return {};
        placing_.push_back(&file);
        const Tally tally = countObjects(file.json().root().at("objects"));
        placing_.pop_back();
        return tally;
    }

    SceneObject* placeTemplate(const json& node, const std::string& path, SceneObject* parent,
                               const Names& above, int depth) {
        for (const auto& [key, value] : node.items())
            if (std::find(kPlacementKeys.begin(), kPlacementKeys.end(), key) ==
                kPlacementKeys.end()) {
                enterField(value, path + "." + key);
                fault("a placed template takes no \"" + key +
                      "\" (expected template, id, name, active, position, rotation, scale, "
                      "overrides or addScripts)");
            }
        const json& name = node.at("template");
        enterField(name, path + ".template");
        if (templ(name) == nullptr) return nullptr;
        const LevelFile* file = placedFile(node);
        if (file == nullptr) return nullptr;
        if (std::find(placing_.begin(), placing_.end(), file) != placing_.end()) {
            fault("the template places itself (expected a template that does not contain itself)");
            return nullptr;
        }
        const json& root = file->json().root().at("objects").at(0);
        json& copy = copies_.emplace_back(root);
        std::string scope = scopeOf(node);
        const auto id = node.find("id");
        scope += (id != node.end() && id->is_string() ? id->get<std::string>()
                                                      : "#" + std::to_string(copies_.size())) +
                 ".";
        const std::vector<Written> written = writePlacement(node, path, copy);
        remember(copy, Origin{lineOf(node), "", scope});
        for (const Written& w : written) rememberScene(copy[w.at], *w.value, w.path);

        placing_.push_back(file);
        SceneObject* placed = createObject(copy, path, parent,
                                           {above.inFile, "", root.value("name", "Object")}, depth);
        placing_.pop_back();
        if (placed != nullptr && id != node.end()) {
            enterField(*id, path + ".id");
            std::string placementId;
            if (readId(*id, placementId)) objectIds_.emplace(placementId, placed);
        }
        return placed;
    }

    struct Written {
        json::json_pointer at;
        const json* value;
        std::string path;
    };

    /// Writes the placement's name and transform and its overrides into the copy.
    std::vector<Written> writePlacement(const json& node, const std::string& path, json& copy) {
        std::vector<Written> written;
        for (const auto& [key, value] : node.items())
            if (key == "name" || key == "active" || key == "position" || key == "rotation" ||
                key == "scale") {
                copy[key] = value;
                written.push_back({json::json_pointer("/" + key), &value, path + "." + key});
            }
        if (const auto overrides = node.find("overrides"); overrides != node.end())
            writeOverrides(*overrides, path + ".overrides", copy, written);
        if (const auto added = node.find("addScripts"); added != node.end())
            addScripts(*added, path + ".addScripts", copy, written);
        return written;
    }

    void writeOverrides(const json& overrides, const std::string& path, json& copy,
                        std::vector<Written>& written) {
        enterField(overrides, path);
        if (!overrides.is_object()) {
            fault("not an object (expected {\"Object/Path.what\": value})");
            return;
        }
        for (const auto& [key, value] : overrides.items()) {
            const std::string at = path + "[\"" + key + "\"]";
            enterField(value, at);
            std::string problem;
            if (auto target = overrideTarget(copy, key, problem)) {
                copy[*target] = value;
                written.push_back({*target, &value, at});
            } else {
                fault(problem);
            }
        }
    }

    void addScripts(const json& added, const std::string& path, json& copy,
                    std::vector<Written>& written) {
        enterField(added, path);
        if (!added.is_object()) {
            fault("not an object (expected {\"Object/Path\": [{\"kind\": ...}]})");
            return;
        }
        for (const auto& [names, list] : added.items()) {
            const std::string at = path + "[\"" + names + "\"]";
            enterField(list, at);
            std::string problem;
            const auto object = templateObject(copy, names, problem);
            if (!object) {
                fault(problem);
            } else if (!list.is_array()) {
                fault("not a list (expected [{\"kind\": ..., \"fields\": {...}}])");
            } else {
                json& scripts = copy[*object]["scripts"];
                if (!scripts.is_array()) scripts = json::array();
                for (std::size_t i = 0; i < list.size(); ++i) {
                    scripts.push_back(list[i]);
                    written.push_back({*object / "scripts" / (scripts.size() - 1), &list[i],
                                       at + "[" + std::to_string(i) + "]"});
                }
            }
        }
    }

    /// Every value of a copy is the template's: faults point at the placement's line.
    void remember(const json& copy, const Origin& origin) {
        origins_[&copy] = origin;
        if (copy.is_structured())
            for (const json& item : copy) remember(item, origin);
    }

    /// A value the placement wrote: it keeps the line, the path and the scope it was written
    /// with (the scene's, or an enclosing template's when that template placed this one).
    void rememberScene(const json& copy, const json& source, const std::string& path) {
        const auto outer = origins_.find(&source);
        origins_[&copy] =
            outer != origins_.end() ? outer->second : Origin{file_.json().lineOf(source), path, ""};
        if (copy.is_array())
            for (std::size_t i = 0; i < copy.size(); ++i)
                rememberScene(copy[i], source[i], path + "[" + std::to_string(i) + "]");
        else if (copy.is_object())
            for (const auto& [key, value] : copy.items())
                rememberScene(value, source.at(key), path + "." + key);
    }

    void readObjectKey(SceneObject& o, const std::string& key, const json& value,
                       const std::string& path) {
        enterField(value, path + "." + key);
        if (key == "id") {
            std::string id;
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

    bool readString(const json& value, const std::string& path, std::string& out) {
        enterField(value, path);
        if (!value.is_string()) {
            fault("not a string (expected a string)");
            return false;
        }
        out = value.get<std::string>();
        return true;
    }

    bool readId(const json& value, std::string& id) {
        if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
            fault("not an id (expected a non-empty string)");
            return false;
        }
        id = scopeOf(value) + value.get<std::string>();
        const int line = lineOf(value);
        auto [it, added] = idLines_.emplace(id, line);
        if (!added) {
            fault("the id \"" + id + "\" is already used on line " + std::to_string(it->second) +
                  " (expected ids unique in the file)");
            return false;
        }
        return true;
    }

    void readLayer(SceneObject& o, const json& value) {
        if (value.is_number_integer() && value.get<long long>() >= 0 &&
            value.get<long long>() < kLayerCount) {
            o.setLayer(value.get<int>());
            return;
        }
        if (value.is_string()) {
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

    void readChildren(SceneObject& o, const json& children, const std::string& path,
                      const Names& names, int depth) {
        enterField(children, path);
        if (!children.is_array()) {
            fault("not a list (expected a list of objects)");
            return;
        }
        if (depth >= kMaxHierarchyDepth && !children.empty()) {
            fault("objects nested deeper than " + std::to_string(kMaxHierarchyDepth) +
                  " levels (expected fewer)");
            return;
        }
        for (std::size_t i = 0; i < children.size(); ++i)
            createObject(children[i], path + "[" + std::to_string(i) + "]", &o, names, depth + 1);
    }

    void readScripts(SceneObject& o, const json& list, const std::string& path) {
        enterField(list, path);
        if (!list.is_array()) {
            fault("not a list (expected [{\"kind\": ..., \"enabled\": ..., \"fields\": {...}}])");
            return;
        }
        for (std::size_t i = 0; i < list.size(); ++i)
            readScript(o, list[i], path + "[" + std::to_string(i) + "]");
    }

    void readScript(SceneObject& o, const json& item, const std::string& path) {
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
        if (auto it = item.find("fields"); it != item.end() && !it->is_object()) {
            enterField(*it, path + ".fields");
            fault("not an object (expected {\"fieldName\": value})");
        }
    }

    // ---- phase 2: parts, then fields (every object exists) --------------------------------
    void readParts() {
        for (const ObjectEntry& entry : objects_)
            for (const auto& [key, value] : entry.node->items()) {
                if (isObjectKey(key)) continue;
                const PartReader* reader = PartReaders::find(key);
                if (reader == nullptr) continue;  // reported in phase 1
                enterField(value, entry.path + "." + key);
                const json& partValue = value;  // clang 14 cannot capture a structured binding
                guarded([&] { (*reader)(*entry.object, partValue, *this); });
            }
    }

    void readFields() {
        for (const ScriptEntry& entry : scripts_) {
            const auto fields = entry.node->find("fields");
            if (fields == entry.node->end() || !fields->is_object()) continue;
            const ScriptKind& kind = entry.script->kind();
            for (const auto& [key, value] : fields->items()) {
                enterField(value, entry.path + ".fields." + key);
                const FieldInfo* field = kind.field(key);
                if (field == nullptr) {
                    fault("unknown field of " + kind.name +
                          " (expected one of: " + fieldNames(kind) + ")");
                    continue;
                }
                const json& fieldValue = value;
                guarded([&] { field->read(*entry.script, fieldValue, *this); });
            }
        }
    }

    /// Readers written by other pieces may use throwing JSON accessors; bad data must still
    /// come out as a fault, never as a crash.
    template <class F>
    void guarded(F&& read) {
        try {
            read();
        } catch (const std::exception& e) {
            fault(std::string("cannot be read: ") + e.what() + " (expected the documented form)");
        }
    }

    static std::string fieldNames(const ScriptKind& kind) {
        std::vector<std::string> names;
        for (const FieldInfo& f : kind.fields) names.push_back(f.name);
        return listOf(names);
    }
    static std::string methodNames(const ScriptKind& kind) {
        std::vector<std::string> names;
        for (const MethodInfo& m : kind.methods) names.push_back(m.name);
        return listOf(names);
    }

    // ---- event lists ---------------------------------------------------------------------
    void readEvent(const json& item, EventList& out) {
        if (!item.is_object()) {
            faultIn(item, "not an event (expected {\"target\", \"script\", \"method\", \"arg\"})");
            return;
        }
        for (const auto& [key, value] : item.items())
            if (key != "target" && key != "script" && key != "method" && key != "arg")
                faultIn(value, "unknown key (expected target, script, method or arg)");
        const auto target = item.find("target");
        const auto method = item.find("method");
        if (target == item.end() || method == item.end() || !method->is_string()) {
            faultIn(item,
                    "an event needs a target and a method name (expected {\"target\": ..., "
                    "\"method\": ...})");
            return;
        }
        EventCall call;
        call.target = object(*target);
        call.method = method->get<std::string>();
        ArgKind argKind = ArgKind::None;
        if (!eventMethod(item, *method, call, argKind)) return;
        const auto arg = item.find("arg");
        if (!eventArg(arg == item.end() ? nullptr : &*arg, item, argKind, call.arg)) return;
        out.add(std::move(call));
    }

    bool eventMethod(const json& item, const json& method, EventCall& call, ArgKind& argKind) {
        const auto script = item.find("script");
        if (script == item.end() || script->is_null()) {
            if (EventList::isObjectMethod(call.method, &argKind)) return true;
            faultIn(method, "\"" + call.method +
                                "\" is not a method of every object (expected \"SetActive\", or a "
                                "\"script\" naming "
                                "the kind that has it)");
            return false;
        }
        const ScriptKind* kind =
            script->is_string() ? ScriptKinds::find(script->get<std::string>()) : nullptr;
        if (kind == nullptr) {
            faultIn(*script, "unknown script kind " + script->dump() +
                                 " (expected a registered script kind)");
            return false;
        }
        const MethodInfo* info = kind->method(call.method);
        if (info == nullptr) {
            faultIn(method, kind->name + " has no method \"" + call.method +
                                "\" (expected one of: " + methodNames(*kind) + ")");
            return false;
        }
        if (SceneObject* target = call.target.get();
            target != nullptr && target->getScript(*kind) == nullptr) {
            faultIn(item.at("target"), "the target \"" + target->name() + "\" has no " +
                                           kind->name + " (expected an object carrying one)");
            return false;
        }
        call.kind = kind;
        argKind = info->arg;
        return true;
    }

    bool eventArg(const json* arg, const json& item, ArgKind kind, MethodArg& out) {
        const bool given = arg != nullptr && !arg->is_null();
        if (kind == ArgKind::None) {
            if (given) faultIn(*arg, "the method takes no argument (expected no \"arg\")");
            return !given;
        }
        const std::string expected = std::string("(expected ") + argKindName(kind) + ")";
        if (!given) {
            faultIn(item, "the method needs an \"arg\" " + expected);
            return false;
        }
        switch (kind) {
            case ArgKind::Float:
                if (!codec_detail::finiteNumber(*arg)) break;
                out = static_cast<float>(arg->get<double>());
                return true;
            case ArgKind::Int:
                if (!arg->is_number_integer() ||
                    arg->get<long long>() > std::numeric_limits<int>::max() ||
                    arg->get<long long>() < std::numeric_limits<int>::min())
                    break;
                out = arg->get<int>();
                return true;
            case ArgKind::Bool:
                if (!arg->is_boolean()) break;
                out = arg->get<bool>();
                return true;
            case ArgKind::String:
                if (!arg->is_string()) break;
                out = arg->get<std::string>();
                return true;
            case ArgKind::Object:
                out = Handle<SceneObject>(object(*arg));
                return true;
            case ArgKind::None:
                break;
        }
        faultIn(*arg, "the argument " + arg->dump() + " does not fit " + expected);
        return false;
    }

    // ---- lookup and discarding -----------------------------------------------------------
    SceneObject* findObject(const std::string& key) const {
        if (auto it = objectIds_.find(key); it != objectIds_.end()) return it->second;
        if (auto it = objectPaths_.find(key); it != objectPaths_.end()) return it->second;
        return nullptr;
    }

    /// Removing the scripts before the batch closes keeps every creation step from running;
    /// the objects go at the end of the frame like any destroyed object.
    void discard() {
        for (const ScriptEntry& entry : scripts_)
            entry.script->object().removeScript(*entry.script);
        for (SceneObject* root : roots_) world_.destroy(*root);
        roots_.clear();
    }

    World& world_;
    const LevelFile& file_;
    const LevelContext& context_;
    FaultList& faults_;
    const Placement* placement_ = nullptr;

    std::vector<ObjectEntry> objects_;
    std::vector<ScriptEntry> scripts_;
    std::vector<SceneObject*> roots_;
    std::unordered_map<std::string, SceneObject*> objectIds_;
    std::unordered_map<std::string, Script*> scriptIds_;
    std::unordered_map<std::string, int> idLines_;
    std::unordered_map<std::string, SceneObject*> objectPaths_;

    std::deque<json> copies_;  // placed templates' values; built objects point into them
    std::unordered_map<const json*, Origin> origins_;
    std::vector<const LevelFile*> placing_;  // templates being placed, outermost first

    const json* fieldNode_ = nullptr;
    std::string fieldPath_;
};
}  // namespace

std::vector<SceneObject*> buildLevel(World& world, const LevelFile& file,
                                     const LevelContext& context, LevelShape shape,
                                     FaultPolicy policy, FaultList& faults,
                                     const Placement* placement) {
    LevelBuilder builder(world, file, context, faults);
    return builder.build(shape, policy, placement);
}
