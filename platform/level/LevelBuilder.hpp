#pragma once
// What the level-building files share: the builder that reads one file into a World, and the
// little it needs to say what a file may hold. Only platform/level includes it. The builder's
// rules are kept one concept to a file:
//   LevelBuild.cpp           the two phases, then keeping or discarding what was built
//   LevelBuildObjects.cpp    objects, their keys, ids, layers, children and scripts
//   LevelBuildTemplates.cpp  placed templates: the copy, its overrides, where its values came from
//   LevelBuildSections.cpp   a level's later sections: its objects with the section's overrides
//   LevelBuildReferences.cpp what an object, script, part or template reference resolves to
//   LevelBuildEvents.cpp     event lists
//   LevelBuildFaults.cpp     where a fault is reported: its line and its path

#include <array>
#include <deque>
#include <exception>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/FieldCodec.hpp"
#include "platform/level/LevelBuild.hpp"

namespace level_build {
using nlohmann::json;

inline constexpr std::array<std::string_view, 10> kObjectKeys = {
    "name", "id", "tag", "layer", "active", "position", "rotation", "scale", "children", "scripts"};

/// One of the keys every object takes (the rest are parts).
bool isObjectKey(std::string_view key);
/// The names of a kind's fields or methods, "a, b, c", or "none".
template <class Infos>
std::string namesOf(const Infos& infos) {
    std::string out;
    for (const auto& info : infos) out += (out.empty() ? "" : ", ") + info.name;
    return out.empty() ? "none" : out;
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
                                    const Placement* placement);

    // ---- FieldReader ---------------------------------------------------------------------
    void fault(const std::string& message) override;
    SceneObject* object(const json& ref) override;
    Script* script(const json& ref, const ScriptKind& kind) override;
    Script* anyScript(const json& ref) override;
    Part* part(const json& ref, const PartType& wanted) override;
    TemplateRef templ(const json& ref) override;
    void eventList(const json& value, EventList& out) override;

  private:
    struct Tally {
        std::size_t objects = 0;
        std::size_t colliders = 0;
    };

    /// An object's path of names from the file's top level, and (inside a placed template)
    /// from the template's own top level, which the template's references use.
    struct Names {
        std::string inFile;
        std::string inTemplate;
        std::string templateRoot;  // the template root's own name, for its first step
    };

    /// Where a copied value came from: its line in this file and, for values the scene wrote,
    /// the path that names them there. `scope` prefixes the ids its references mean.
    struct Origin {
        int line = 0;
        std::string path;
        std::string scope;
    };

    struct Written {
        json::json_pointer at;
        const json* value;
        std::string path;
    };

    // ---- references ----------------------------------------------------------------------
    Script* scriptByObjectAndKind(const json& ref, const ScriptKind& kind);
    SceneObject* findObject(const std::string& key) const;

    // ---- reporting -----------------------------------------------------------------------
    void faultAt(const json& node, const std::string& path, const std::string& message);
    void faultIn(const json& node, const std::string& message);
    std::string pathInField(const json& node);
    bool faultAtNamedPath(const std::string& message);
    static const json* followPath(const json& from, const std::string& steps);
    void enterField(const json& node, std::string path) {
        fieldNode_ = &node;
        fieldPath_ = std::move(path);
    }

    // ---- phase 1: objects and scripts ----------------------------------------------------
    void readDocument(LevelShape shape);
    const json& sectionObjects(const json& root, const json& objects);
    Tally countObjects(const json& list);
    SceneObject* createObject(const json& node, const std::string& path, SceneObject* parent,
                              const Names& above, int depth);
    void readObjectKey(SceneObject& o, const std::string& key, const json& value,
                       const std::string& path);
    bool readString(const json& value, const std::string& path, std::string& out);
    bool readId(const json& value, std::string& id);
    void readLayer(SceneObject& o, const json& value);
    void readChildren(SceneObject& o, const json& children, const std::string& path,
                      const Names& names, int depth);
    void readScripts(SceneObject& o, const json& list, const std::string& path);
    void readScript(SceneObject& o, const json& item, const std::string& path);

    // ---- placed templates ----------------------------------------------------------------
    int lineOf(const json& node) const;
    std::string scopeOf(const json& node) const;
    const LevelFile* placedFile(const json& node);
    Tally countPlaced(const LevelFile& file);
    SceneObject* placeTemplate(const json& node, const std::string& path, SceneObject* parent,
                               const Names& above, int depth);
    std::vector<Written> writePlacement(const json& node, const std::string& path, json& copy);
    /// A template's overrides may change its root with no object path; a scene's section names
    /// one of the scene's objects first, else the key is refused.
    enum class OverridesOf { Template, Scene };
    void writeOverrides(const json& overrides, const std::string& path, json& copy,
                        std::vector<Written>& written, OverridesOf of = OverridesOf::Template);
    bool namesSceneObject(const json& copy, const std::string& key);
    void addScripts(const json& added, const std::string& path, json& copy,
                    std::vector<Written>& written);
    void remember(const json& copy, const Origin& origin);
    void rememberAll(const json& copy, const Origin* origin);
    void rememberScene(const json& copy, const json& source, const std::string& path);

    // ---- phase 2: parts, then fields (every object exists) --------------------------------
    void readParts();
    void readFields();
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

    // ---- event lists ---------------------------------------------------------------------
    void readEvent(const json& item, EventList& out);
    bool eventMethod(const json& item, const json& method, EventCall& call, ArgKind& argKind);
    bool eventArg(const json* arg, const json& item, ArgKind kind, MethodArg& out);

    void discard();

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
    std::deque<Origin> originStore_;
    std::unordered_map<const json*, const Origin*> origins_;
    std::vector<const LevelFile*> placing_;  // templates being placed, outermost first
    std::unordered_set<std::string> templatesTold_;

    const json* fieldNode_ = nullptr;
    std::string fieldPath_;
    const json* indexedField_ = nullptr;  // the field pathsInField_ holds
    std::unordered_map<const json*, std::string> pathsInField_;
};
}  // namespace level_build
