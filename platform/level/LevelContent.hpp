#pragma once
// One content folder as the game uses it: the project settings, the templates and the scene
// list (scenes.json), whose scenes are registered with a World so that loading a scene by name
// reads and builds its file.
//
//   scenes.json:  { "scenes": { "MainMenu": "scenes/MainMenu.json", "Level 1": "scenes/Level1.json"
//   } }

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ProjectSettings.hpp"
#include "platform/level/LevelBuild.hpp"
#include "platform/level/LevelFault.hpp"
#include "platform/level/TemplateLibrary.hpp"

class JsonText;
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

    /// Reads a content-relative scene file and builds it into `world` under `policy`, as the
    /// scene `name` (the file's section of that name applies, if it has one).
    /// Returns true when it had no fault.
    bool buildScene(World& world, const SceneEntry& scene, FaultPolicy policy, FaultList& faults);

    /// Registers every scene of scenes.json with `world`. A scene whose file has faults (found
    /// by a trial build that runs no creation step) is not registered, so loading it is refused.
    /// Loading a registered scene reads its file again; faults then refuse the build and are
    /// logged. Returns true when the list and every scene were clean.
    /// `scratchWorld` makes the worlds of the trial builds: give it the modules that check a
    /// scene's assets (sheets, animators), or a faulty asset passes here and fails at the load.
    static bool registerScenes(World& world, const std::shared_ptr<LevelContent>& content,
                               FaultList& faults,
                               const std::function<std::unique_ptr<World>()>& scratchWorld = {});

  private:
    LevelContent(std::filesystem::path folder, ProjectSettings settings);

    std::filesystem::path folder_;
    ProjectSettings settings_;
    TemplateLibrary templates_;
};
