#pragma once
// One content folder as the game uses it: the project settings, the templates and the scene
// list (scenes.json), whose scenes are registered with a World so that loading a scene by name
// reads and builds its file.
//
//   scenes.json:  { "scenes": { "MainMenu": "scenes/MainMenu.json", "Level 1": "scenes/Level1.json"
//   } }

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ProjectSettings.hpp"
#include "platform/level/LevelBuild.hpp"
#include "platform/level/LevelFault.hpp"
#include "platform/level/TemplateLibrary.hpp"

class JsonText;
class LevelFile;
class World;

struct SceneEntry {
    std::string name;
    std::string file;  // content-relative
};

/// Reads the scene list. Names that look like paths, files outside the content folder or
/// missing files are faults (the entry is left out).
std::vector<SceneEntry> readSceneList(const JsonText& json, const std::string& displayName,
                                      const std::filesystem::path& contentDir, FaultList& faults);

/// A level's sections against the scene list: every section a scene file holds must be a scene
/// of the list built from that file, else it could never be played. Faults appended. The check
/// command asks this; a start of the game need not read every scene file again for it.
void checkSections(const std::vector<SceneEntry>& scenes, const std::filesystem::path& contentDir,
                   FaultList& faults);

class LevelContent {
  public:
    /// Opens a content folder, reading project.json (faults appended; defaults where faulty).
    static std::shared_ptr<LevelContent> open(const std::filesystem::path& contentDir,
                                              FaultList& faults);

    [[nodiscard]] const ProjectSettings& settings() const { return settings_; }
    [[nodiscard]] TemplateLibrary& templates() { return templates_; }
    [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }
    [[nodiscard]] LevelContext context() { return {&settings_, &templates_, {}}; }

    /// Builds the content-relative scene file into `world` under `policy`, as the scene `name`
    /// (the file's section of that name applies, if it has one). The file is read and parsed
    /// when a scene of it is built and kept while its scenes are the ones built: a level's
    /// sections and the reloads after a death share it; the next level's file takes its place,
    /// so a run holds one level's data at a time. Returns true when it had no fault.
    bool buildScene(World& world, const SceneEntry& scene, FaultPolicy policy, FaultList& faults);

    /// Registers every scene of scenes.json with `world`; returns true when the list was clean.
    ///
    /// What is validated when: a start checks only the list (names, files inside the content
    /// folder and present), which costs a stat per scene; no scene file is read. A scene is
    /// read, parsed and fully validated when it is first loaded, by the build itself: with a
    /// fault nothing of it is built, no creation step runs, its faults are logged and the load
    /// is refused (the scene that was playing loads again; a start says the scene is faulty). The
    /// verdict is kept per scene for the run, so a later load of a refused scene logs the same
    /// faults without building again. Building every scene at each start only to find faults
    /// cost more than the start itself; `tolvaren check` (and the shipped content's tests) still
    /// build every scene, section and template.
    static bool registerScenes(World& world, const std::shared_ptr<LevelContent>& content,
                               FaultList& faults);

    /// How many times a content-relative scene file was read from disk: once for a level's
    /// sections and reloads.
    [[nodiscard]] int timesRead(const std::string& file) const;

  private:
    LevelContent(std::filesystem::path folder, ProjectSettings settings);

    struct SceneFile {
        std::string file;                        // content-relative
        std::shared_ptr<const LevelFile> level;  // null when it could not be read
        FaultList faults;                        // why not
    };
    const SceneFile& sceneFile(const std::string& file);

    std::filesystem::path folder_;
    ProjectSettings settings_;
    TemplateLibrary templates_;
    SceneFile current_;
    std::map<std::string, int, std::less<>> reads_;
    std::map<std::string, FaultList, std::less<>> refused_;  // by scene name
};
