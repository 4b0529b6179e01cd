/*
 * Checks content files without playing them and gathers what is wrong as texts in one fault list.
 * A file is read, its texts are compared with the font's characters, and its kind picks a schema
 * and then the loader's own readers or trial builds in throwaway worlds. Apart from the scene
 * list, a file goes on to the loader only when its schema found nothing, which is told by
 * comparing the length of the shared list before and after. Sound clips go to a hook instead.
 * Repeated faults are dropped once, at the end.
 */
#include "platform/level/ContentCheck.hpp"

#include <algorithm>
#include <set>

#include "platform/World.hpp"
#include "platform/level/FontCharacters.hpp"
#include "platform/level/LevelContent.hpp"
#include "platform/level/LevelFile.hpp"
#include "platform/level/ProjectLoader.hpp"
#include "platform/level/SchemaCheck.hpp"

namespace {
namespace fs = std::filesystem;

// Picks both the schema a file is held to and the loader check that follows it. Scene and Template
// share a schema and part ways only in the loader check.
enum class FileKind { Project, SceneList, Scene, Template, Animation };

const char* schemaName(FileKind kind) {
    switch (kind) {
        case FileKind::Project:
            return "project.schema.json";
        case FileKind::SceneList:
            return "scenes.schema.json";
        case FileKind::Scene:
        case FileKind::Template:
            return "level.schema.json";
        case FileKind::Animation:
            return "animation.schema.json";
    }
    return "";
}

/// The file's name relative to the content folder when it lies inside, else as given.
std::string displayName(const fs::path& contentDir, const fs::path& file) {
    std::error_code ec;
    // Both sides are made canonical so that links or ".." in the spelling cannot make a file
    // inside the folder look outside it: content/scenes/../project.json becomes project.json. A
    // result starting with ".." lies outside and keeps the path it was given.
    const fs::path relative =
        fs::relative(fs::weakly_canonical(file, ec), fs::weakly_canonical(contentDir, ec), ec);
    if (ec || relative.empty() || *relative.begin() == "..") return file.string();
    // Forward slashes on every platform, because kindOf and loaderChecks match prefixes such as
    // "templates/" against this name.
    return relative.generic_string();
}

// The name is tried first and the contents only when it settles nothing, so a file under scenes/
// stays a scene even if its root has a "layers" key. Whatever is still undecided counts as a
// scene.
FileKind kindOf(const std::string& name, const JsonText& json) {
    if (name == "project.json") return FileKind::Project;
    if (name == "scenes.json") return FileKind::SceneList;
    if (name.starts_with("templates/")) return FileKind::Template;
    if (name.starts_with("animations/")) return FileKind::Animation;
    if (name.starts_with("scenes/")) return FileKind::Scene;
    if (json.root().is_object() && json.root().contains("scenes")) return FileKind::SceneList;
    if (json.root().is_object() && json.root().contains("layers")) return FileKind::Project;
    return FileKind::Scene;
}

std::unique_ptr<World> scratchWorld(const CheckHooks& hooks) {
    return hooks.scratchWorld ? hooks.scratchWorld() : std::make_unique<World>();
}

/// The file as written (""), then each of its sections, so that every section's overrides
/// are checked against the objects they change.
std::vector<std::string> sectionsOf(const LevelFile& level) {
    // A level with the sections "day" and "night" gives "", "day" and "night", hence three trial
    // builds. When "sections" is absent or not an object, the plain build is still made.
    std::vector<std::string> out{""};
    const nlohmann::json& root = level.json().root();
    if (!root.is_object()) return out;
    const auto sections = root.find("sections");
    if (sections != root.end() && sections->is_object())
        for (const auto& [name, section] : sections->items()) out.push_back(name);
    return out;
}

void loaderChecks(FileKind kind, const fs::path& contentDir, const fs::path& file,
                  const LevelFile& level, const CheckHooks& hooks, FaultList& faults) {
    FaultList ignored;  // the project file is checked on its own; here it only names the layers
    auto content = LevelContent::open(contentDir, ignored);
    switch (kind) {
        case FileKind::Project:
            readProjectSettings(level.json(), level.displayName(), faults);
            break;
        case FileKind::SceneList:
            checkSections(readSceneList(level.json(), level.displayName(), contentDir, faults),
                          contentDir, faults);
            break;
        case FileKind::Scene:
            for (const std::string& section : sectionsOf(level)) {
                // Each section gets a new world: discarded objects go only at the end of a frame
                // and no frame runs here, so a shared world would still hold those of the build
                // before. AlwaysDiscard fits because only the faults are wanted.
                const auto scratch = scratchWorld(hooks);
                LevelContext context = content->context();
                context.section = section;
                buildLevel(*scratch, level, context, LevelShape::Scene, FaultPolicy::AlwaysDiscard,
                           faults);
            }
            break;
        case FileKind::Template: {
            if (level.displayName().starts_with("templates/")) {
                // Templates are looked up by file stem: templates/crate.json is asked for as
                // "crate".
                content->templates().find(file.stem().string(), faults);
            } else {
                const auto scratch = scratchWorld(hooks);
                buildLevel(*scratch, level, content->context(), LevelShape::Template,
                           FaultPolicy::AlwaysDiscard, faults);
            }
            break;
        }
        case FileKind::Animation:
            if (hooks.animation) hooks.animation(level.displayName(), faults);
            break;
    }
}

void checkOne(const fs::path& contentDir, const fs::path& file, const CheckHooks& hooks,
              FaultList& faults) {
    const std::string name = displayName(contentDir, file);
    auto level = LevelFile::read(file, name, faults);
    if (level == nullptr) return;
    // Runs before the fault count is taken, so a character the font lacks does not keep the schema
    // and loader checks from running.
    checkFontCharacters(level->json(), name, fontCharactersOf(contentDir), faults);
    const FileKind kind = kindOf(name, level->json());
    const fs::path schema = contentDir / "schemas" / schemaName(kind);
    // The list may already hold faults of earlier files, so only growth from here on counts
    // against this file's shape. Without a schema file nothing is added and the loader checks run.
    const std::size_t before = faults.size();
    std::error_code ec;
    if (fs::is_regular_file(schema, ec)) checkAgainstSchema(level->json(), name, schema, faults);
    // The scene list's reader takes any JSON and finds what the schema cannot see (names,
    // missing files), so both run; other files are built only when their shape is sound.
    if (faults.size() == before || kind == FileKind::SceneList)
        loaderChecks(kind, contentDir, file, *level, hooks, faults);
}

std::vector<fs::path> jsonFilesIn(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return out;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            out.push_back(entry.path());
    // Directory iteration has no fixed order; sorting keeps the report the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

bool isClip(const fs::path& file) {
    return file.extension() == ".wav" || file.extension() == ".ogg";
}

void checkClips(const fs::path& contentDir, const fs::path& folder, const CheckHooks& hooks,
                FaultList& faults) {
    if (!hooks.audio) return;
    std::vector<fs::path> clips;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
        if (entry.is_regular_file() && isClip(entry.path())) clips.push_back(entry.path());
    std::sort(clips.begin(), clips.end());
    for (const fs::path& clip : clips) hooks.audio(displayName(contentDir, clip), faults);
}

/// Cutscenes are read by the scenes that play them, not built on their own; their dialog is
/// text all the same.
void checkCutsceneTexts(const fs::path& contentDir, FaultList& faults) {
    const std::u32string carried = fontCharactersOf(contentDir);
    for (const fs::path& file : jsonFilesIn(contentDir / "cutscenes")) {
        const std::string name = displayName(contentDir, file);
        if (auto cutscene = LevelFile::read(file, name, faults))
            checkFontCharacters(cutscene->json(), name, carried, faults);
    }
}

// Keeps the first of each identical text and leaves the order alone. A scene is built once for the
// plain file and once per section, so a fault in what they share can come back with each build.
FaultList withoutRepeats(const FaultList& faults) {
    FaultList out;
    std::set<std::string> seen;
    for (const std::string& f : faults)
        if (seen.insert(f).second) out.push_back(f);
    return out;
}
}  // namespace

FaultList checkContent(const fs::path& contentDir, const CheckHooks& hooks) {
    FaultList faults;
    checkOne(contentDir, contentDir / "project.json", hooks, faults);
    checkOne(contentDir, contentDir / "scenes.json", hooks, faults);
    // The folders are walked rather than the scene list followed, so a scene that scenes.json does
    // not name is checked too.
    for (const char* folder : {"scenes", "templates", "animations"})
        for (const fs::path& file : jsonFilesIn(contentDir / folder))
            checkOne(contentDir, file, hooks, faults);
    checkCutsceneTexts(contentDir, faults);
    checkClips(contentDir, contentDir, hooks, faults);
    return withoutRepeats(faults);
}

FaultList checkContentFile(const fs::path& contentDir, const fs::path& file,
                           const CheckHooks& hooks) {
    FaultList faults;
    std::error_code ec;
    if (fs::is_directory(file, ec)) {
        // Compares the folders themselves, not their spelling, so any path to the content folder
        // gets the full check, cutscene texts included.
        if (fs::equivalent(file, contentDir, ec)) return checkContent(contentDir, hooks);
        // Schemas describe the files; they are not level data themselves.
        const fs::path schemas = fs::weakly_canonical(contentDir / "schemas", ec);
        for (const fs::path& f : jsonFilesIn(file))
            if (fs::weakly_canonical(f, ec).parent_path() != schemas)
                checkOne(contentDir, f, hooks, faults);
        checkClips(contentDir, file, hooks, faults);
    } else if (isClip(file)) {
        if (hooks.audio) hooks.audio(displayName(contentDir, file), faults);
    } else {
        checkOne(contentDir, file, hooks, faults);
    }
    return withoutRepeats(faults);
}
