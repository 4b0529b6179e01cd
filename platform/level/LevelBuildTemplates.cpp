// Placed templates. A placement is built from a copy of the template's top-level object with the
// overrides written into it. Ids inside the copy live under the placement's own id ("west" makes
// the template's "health" into "west.health"; without an id the scene cannot name them), so two
// placements never clash and the scene can still reach into one, by such an id or by a path of
// names ("Hunter Patrol West/Hunter/Sight"). References the template wrote resolve inside the
// copy; references written in the scene (overrides included) resolve in the scene.
#include <algorithm>

#include "platform/level/LevelBuilder.hpp"
#include "platform/level/LevelFile.hpp"
#include "platform/level/TemplateLibrary.hpp"
#include "platform/level/TemplateOverride.hpp"

using namespace level_build;

namespace {
constexpr std::array<std::string_view, 9> kPlacementKeys = {
    "template", "id", "name", "active", "position", "rotation", "scale", "overrides", "addScripts"};
}  // namespace

int LevelBuilder::lineOf(const json& node) const {
    const auto origin = origins_.find(&node);
    return origin != origins_.end() ? origin->second->line : file_.json().lineOf(node);
}

std::string LevelBuilder::scopeOf(const json& node) const {
    auto origin = origins_.find(&node);
    if (origin == origins_.end() && fieldNode_ != nullptr) origin = origins_.find(fieldNode_);
    return origin != origins_.end() ? origin->second->scope : "";
}

/// The template file a placement names, when it names one that loads cleanly.
const LevelFile* LevelBuilder::placedFile(const json& node) {
    const auto name = node.find("template");
    if (name == node.end() || !name->is_string() || context_.templates == nullptr) return nullptr;
    FaultList ignored;  // reported when the placement is built
    const auto found = std::dynamic_pointer_cast<const LevelTemplate>(
        context_.templates->find(name->get<std::string>(), ignored).found);
    return found != nullptr ? &found->file() : nullptr;
}

LevelBuilder::Tally LevelBuilder::countPlaced(const LevelFile& file) {
    if (std::find(placing_.begin(), placing_.end(), &file) != placing_.end()) return {};
    placing_.push_back(&file);
    const Tally tally = countObjects(file.json().root().at("objects"));
    placing_.pop_back();
    return tally;
}

SceneObject* LevelBuilder::placeTemplate(const json& node, const std::string& path,
                                         SceneObject* parent, const Names& above, int depth) {
    for (const auto& [key, value] : node.items())
        if (std::find(kPlacementKeys.begin(), kPlacementKeys.end(), key) == kPlacementKeys.end()) {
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
    SceneObject* placed =
        createObject(copy, path, parent, {above.inFile, "", root.value("name", "Object")}, depth);
    placing_.pop_back();
    if (placed != nullptr && id != node.end()) {
        enterField(*id, path + ".id");
        std::string placementId;
        if (readId(*id, placementId)) objectIds_.emplace(placementId, placed);
    }
    return placed;
}

/// Writes the placement's name and transform and its overrides into the copy.
std::vector<LevelBuilder::Written> LevelBuilder::writePlacement(const json& node,
                                                                const std::string& path,
                                                                json& copy) {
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

void LevelBuilder::writeOverrides(const json& overrides, const std::string& path, json& copy,
                                  std::vector<Written>& written, OverridesOf of) {
    enterField(overrides, path);
    if (!overrides.is_object()) {
        fault("not an object (expected {\"Object/Path.what\": value})");
        return;
    }
    for (const auto& [key, value] : overrides.items()) {
        const std::string at = path + "[\"" + key + "\"]";
        enterField(value, at);
        std::string problem;
        if (of == OverridesOf::Scene && !namesSceneObject(copy, key)) continue;
        if (auto target = overrideTarget(copy, key, problem)) {
            copy[*target] = value;
            written.push_back({*target, &value, at});
        } else {
            fault(problem);
        }
    }
}

/// Checked before the override's own lookup, whose message lists every object of the file: a
/// scene has hundreds.
bool LevelBuilder::namesSceneObject(const json& copy, const std::string& key) {
    const std::size_t dot = key.find('.');
    std::string problem;
    if (dot != std::string::npos && dot != 0 && templateObject(copy, key.substr(0, dot), problem))
        return true;
    fault("no object \"" + key.substr(0, dot) +
          "\" in the scene (expected the path of names of one of its objects, then a dot and "
          "what to change: \"Player.position\")");
    return false;
}

void LevelBuilder::addScripts(const json& added, const std::string& path, json& copy,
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
void LevelBuilder::remember(const json& copy, const Origin& origin) {
    rememberAll(copy, &originStore_.emplace_back(origin));
}

/// One Origin for the whole copy: a placed hunter has hundreds of values.
void LevelBuilder::rememberAll(const json& copy, const Origin* origin) {
    origins_[&copy] = origin;
    if (copy.is_structured())
        for (const json& item : copy) rememberAll(item, origin);
}

/// A value the placement wrote: it keeps the line, the path and the scope it was written
/// with (the scene's, or an enclosing template's when that template placed this one).
void LevelBuilder::rememberScene(const json& copy, const json& source, const std::string& path) {
    const auto outer = origins_.find(&source);
    origins_[&copy] =
        outer != origins_.end()
            ? outer->second
            : &originStore_.emplace_back(Origin{file_.json().lineOf(source), path, ""});
    if (copy.is_array())
        for (std::size_t i = 0; i < copy.size(); ++i)
            rememberScene(copy[i], source[i], path + "[" + std::to_string(i) + "]");
    else if (copy.is_object())
        for (const auto& [key, value] : copy.items())
            rememberScene(value, source.at(key), path + "." + key);
}
