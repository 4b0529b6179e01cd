/*
 * Turns a content folder's scene list into loaders registered with a World and builds a scene's
 * file when its loader runs. Registration reads the list, drops entries that fail a check and
 * hands each remaining one to the World as a callback. When called, that callback goes through the
 * one-file cache to the level builder, and a failed build is stored under the scene's name so
 * later loads replay its faults. Success is judged throughout by whether the fault list grew, so
 * callers may pass a list that already holds faults.
 */
#include "platform/level/LevelContent.hpp"

#include <algorithm>
#include <map>

#include "platform/ContentFolder.hpp"
#include "platform/Log.hpp"
#include "platform/World.hpp"
#include "platform/level/AssetPath.hpp"
#include "platform/level/LevelFile.hpp"
#include "platform/level/PlainReader.hpp"
#include "platform/level/ProjectLoader.hpp"

namespace {
constexpr const char* kSceneListFile = "scenes.json";
}

std::vector<SceneEntry> readSceneList(const JsonText& json, const std::string& displayName,
                                      const std::filesystem::path& contentDir, FaultList& faults) {
    std::vector<SceneEntry> out;
    PlainReader r(json, displayName, faults);
    const nlohmann::json& root = json.root();
    r.at(root, "");
    if (!root.is_object()) {
        r.fault("not an object (expected {\"scenes\": {\"Name\": \"scenes/file.json\"}})");
        return out;
    }
    // An unknown key adds a fault but does not stop the reading, so valid scenes beside it are
    // still returned.
    for (const auto& [key, value] : root.items())
        if (key != "scenes" && key != "$schema") {
            r.at(value, key);
            r.fault("unknown key (expected \"scenes\")");
        }
    const auto scenes = root.find("scenes");
    if (scenes == root.end() || !scenes->is_object()) {
        // A missing key has no node of its own, so the fault is placed at the root's line.
        r.at(scenes == root.end() ? root : *scenes, "scenes");
        r.fault("missing or not an object (expected {\"Name\": \"scenes/file.json\"})");
        return out;
    }
    for (const auto& [name, file] : scenes->items()) {
        r.at(file, "scenes." + name);
        std::string why;
        // The order matters: get_ref and get throw on a value that is not a string, so the type
        // test precedes every use of the file name. The chain stops at the first failure, giving
        // an entry at most one fault: {"Level 1": 5} yields "not a string" under the path
        // scenes.Level 1.
        if (!SceneRegistry::isAcceptableName(name)) {
            r.fault("\"" + name +
                    "\" is not a scene name (expected a name without slashes, \"..\" or control "
                    "characters)");
        } else if (!file.is_string()) {
            r.fault("not a string (expected a content-relative file name)");
        } else if (!isAcceptableContentPath(file.get_ref<const std::string&>(), why)) {
            r.fault(why + " (expected a file inside the content folder)");
        } else if (auto escape = linkEscapeFault(contentDir, file.get<std::string>())) {
            // The error_code overload makes a failed stat return false instead of throwing, so an
            // unreadable path is reported like a missing file.
            r.fault(*escape);
        } else if (std::error_code ec;
                   !std::filesystem::is_regular_file(contentDir / file.get<std::string>(), ec)) {
            r.fault("the file " + file.get<std::string>() +
                    " does not exist (expected a scene file)");
        } else {
            out.push_back({name, file.get<std::string>()});
        }
    }
    return out;
}

void checkSections(const std::vector<SceneEntry>& scenes, const std::filesystem::path& contentDir,
                   FaultList& faults) {
    // Grouping by file reads each file once and lets its scenes vouch for each other's sections.
    // If A and B both name scenes/x.json, sections A and B pass there, while a section C is a
    // fault.
    std::map<std::string, std::vector<std::string>> namesOfFile;
    for (const SceneEntry& entry : scenes) namesOfFile[entry.file].push_back(entry.name);
    for (const auto& [file, names] : namesOfFile) {
        FaultList unreadable;  // a file that cannot be read is reported where it is built
        const auto level = LevelFile::read(contentDir / file, file, unreadable);
        if (level == nullptr || !level->json().root().is_object()) continue;
        const auto sections = level->json().root().find("sections");
        if (sections == level->json().root().end() || !sections->is_object()) continue;
        for (const auto& [name, section] : sections->items())
            if (std::find(names.begin(), names.end(), name) == names.end())
                faults.push_back(faultText(file, level->json().lineOf(section),
                                           "sections[\"" + name + "\"]",
                                           "no scene of that name in scenes.json builds this file "
                                           "(expected \"" +
                                               name + "\": \"" + file + "\" there)"));
    }
}

// templates_ keeps a pointer to settings_, and both initialisers read members because the
// parameters have been moved from. This relies on folder_, settings_ and templates_ being declared
// in that order, and on the object staying at one address.
LevelContent::LevelContent(std::filesystem::path folder, ProjectSettings settings)
    : folder_(std::move(folder)),
      settings_(std::move(settings)),
      templates_(folder_ / "templates", &settings_) {}

std::shared_ptr<LevelContent> LevelContent::open(const std::filesystem::path& contentDir,
                                                 FaultList& faults) {
    ProjectSettings settings = loadProjectSettings(contentDir / "project.json", faults);
    return std::shared_ptr<LevelContent>(new LevelContent(contentDir, std::move(settings)));
}

// The returned reference is to current_, so a call for another file overwrites what it refers to.
// A failed read is cached too, as a null level with its faults.
const LevelContent::SceneFile& LevelContent::sceneFile(const std::string& file) {
    if (current_.file == file) return current_;
    current_ = SceneFile{file, nullptr, {}};
    ++reads_[file];
    // The scene list was checked when the scenes were registered; a link may have changed since.
    if (auto escape = linkEscapeFault(folder_, file))
        current_.faults.push_back(faultText(file, 1, "", *escape));
    else
        current_.level = LevelFile::read(folder_ / file, file, current_.faults);
    return current_;
}

int LevelContent::timesRead(const std::string& file) const {
    const auto it = reads_.find(file);
    return it == reads_.end() ? 0 : it->second;
}

bool LevelContent::buildScene(World& world, const SceneEntry& scene, FaultPolicy policy,
                              FaultList& faults) {
    const SceneFile& file = sceneFile(scene.file);
    faults.insert(faults.end(), file.faults.begin(), file.faults.end());
    if (file.level == nullptr) return false;
    // Counted after the file's own faults are copied, so the result reflects this build alone.
    const std::size_t before = faults.size();
    LevelContext sceneContext = context();
    sceneContext.section = scene.name;
    buildLevel(world, *file.level, sceneContext, LevelShape::Scene, policy, faults);
    return faults.size() == before;
}

bool LevelContent::registerScenes(World& world, const std::shared_ptr<LevelContent>& content,
                                  FaultList& faults) {
    const std::size_t before = faults.size();
    auto list = LevelFile::read(content->folder_ / kSceneListFile, kSceneListFile, faults);
    if (list == nullptr) return false;
    // Entries that passed are registered even if others were faulty and the result is false. The
    // callback outlives this call, so it copies the entry and shares ownership of the content.
    for (const SceneEntry& entry :
         readSceneList(list->json(), kSceneListFile, content->folder_, faults))
        world.scenes().add(entry.name, [content, entry](World& w) {
            auto refused = content->refused_.find(entry.name);
            // Only failures are remembered; a scene that built cleanly is built again on each
            // load.
            if (refused == content->refused_.end()) {
                FaultList loadFaults;
                if (content->buildScene(w, entry, FaultPolicy::RefuseFaulty, loadFaults)) return;
                refused = content->refused_.emplace(entry.name, std::move(loadFaults)).first;
            }
            devLog("scene \"" + entry.name + "\" has faults; its objects are not built");
            for (const std::string& f : refused->second) devLog(f);
            w.refuseSceneLoad();
        });
    return faults.size() == before;
}
