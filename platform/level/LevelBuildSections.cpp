// A level's later sections: the same scene file built under another scene name, with what
// differs written over a copy of its objects (where the animal enters, the camera's start, the
// scene a death reloads). The copy keeps every value's line, so a fault in the level still
// points at the file as written, and one in an override at the section's line.
#include "platform/level/LevelBuilder.hpp"
#include "platform/level/LevelFile.hpp"
#include "platform/level/TemplateOverride.hpp"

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
    if (const auto overrides = chosen->find("overrides"); overrides != chosen->end())
        writeSectionOverrides(*overrides, "sections[\"" + context_.section + "\"].overrides", copy);
    return copy["children"];
}

void LevelBuilder::writeSectionOverrides(const json& overrides, const std::string& path,
                                         json& copy) {
    enterField(overrides, path);
    if (!overrides.is_object()) {
        fault("not an object (expected {\"Object/Path.what\": value})");
        return;
    }
    for (const auto& [key, value] : overrides.items()) {
        const std::string at = path + "[\"" + key + "\"]";
        enterField(value, at);
        const std::size_t dot = key.find('.');
        std::string problem;
        // Checked here rather than by the override's own lookup, whose message lists every
        // object of the file: a scene has hundreds.
        if (dot == std::string::npos || dot == 0 ||
            !templateObject(copy, key.substr(0, dot), problem)) {
            fault("no object \"" + key.substr(0, dot) +
                  "\" in the scene (expected the path of names of one of its objects, then a "
                  "dot and what to change: \"Player.position\")");
        } else if (auto target = overrideTarget(copy, key, problem)) {
            copy[*target] = value;
            rememberScene(copy[*target], value, at);
        } else {
            fault(problem);
        }
    }
}
