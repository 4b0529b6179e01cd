// A level's later sections: the same scene file built under another scene name, with what
// differs written over a copy of its objects (where the animal enters, the camera's start, the
// scene a death reloads). The copy keeps every value's line, so a fault in the level still
// points at the file as written, and one in an override at the section's line.
#include "platform/level/LevelBuilder.hpp"
#include "platform/level/LevelFile.hpp"

using namespace level_build;

namespace {
constexpr const char* kSectionsForm = "{\"Scene name\": {\"overrides\": {\"Object.what\": value}}}";
}  // namespace

const json& LevelBuilder::sectionObjects(const json& root, const json& objects) {
    const auto sections = root.find("sections");
    if (sections == root.end()) return objects;
    enterField(*sections, "sections");
    if (!sections->is_object()) {
        fault(std::string("not an object (expected ") + kSectionsForm + ")");
        return objects;
    }
    const json* chosen = nullptr;
    for (const auto& [name, section] : sections->items()) {
        const std::string path = "sections[\"" + name + "\"]";
        enterField(section, path);
        if (!section.is_object()) {
            fault(std::string("not an object (expected ") + kSectionsForm + ")");
            continue;
        }
        for (const auto& [key, value] : section.items())
            if (key != "overrides") {
                enterField(value, path + "." + key);
                fault("a section takes no \"" + key + "\" (expected overrides)");
            }
        if (name == context_.section) chosen = &section;
    }
    if (chosen == nullptr) return objects;
    json& copy = copies_.emplace_back(json{{"children", objects}});
    rememberScene(copy["children"], objects, "objects");
    if (const auto overrides = chosen->find("overrides"); overrides != chosen->end()) {
        std::vector<Written> written;
        writeOverrides(*overrides, "sections[\"" + context_.section + "\"].overrides", copy,
                       written, OverridesOf::Scene);
        for (const Written& w : written) rememberScene(copy[w.at], *w.value, w.path);
    }
    return copy["children"];
}
