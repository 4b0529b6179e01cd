#include "platform/level/TemplateLibrary.hpp"

#include "platform/ContentFolder.hpp"
#include "platform/Log.hpp"
#include "platform/SceneRegistry.hpp"
#include "platform/World.hpp"
#include "platform/level/LevelFile.hpp"

TemplateLibrary::TemplateLibrary(std::filesystem::path folder, const ProjectSettings* settings)
    : folder_(std::move(folder)), context_{settings, this, {}} {}

TemplateLibrary::Lookup TemplateLibrary::find(const std::string& name, FaultList& faults) {
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        // A placeholder first: a template that names itself (or a cycle) finds this entry
        // instead of loading again without end.
        it = entries_.emplace(name, Entry{}).first;
        it->second = load(name);
    }
    const Entry& entry = it->second;
    faults.insert(faults.end(), entry.faults.begin(), entry.faults.end());
    return {entry.status, entry.found};
}

TemplateLibrary::Entry TemplateLibrary::load(const std::string& name) {
    Entry entry;
    // Template names come from level data: they must never reach outside the folder.
    if (!SceneRegistry::isAcceptableName(name)) return entry;
    const std::filesystem::path path = folder_ / (name + ".json");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return entry;
    if (auto escape = linkEscapeFault(folder_, name + ".json")) {
        entry.faults.push_back(faultText(displayName(name), 1, "", *escape));
        entry.status = Status::Faulty;
        return entry;
    }
    auto file = LevelFile::read(path, displayName(name), entry.faults);
    if (file != nullptr) {
        // Placed in the cache before the trial build so references to itself resolve.
        auto made = std::make_shared<LevelTemplate>(name, file, context_);
        entries_[name].status = Status::Found;
        entries_[name].found = made;
        World scratch;
        buildLevel(scratch, *file, context_, LevelShape::Template, FaultPolicy::AlwaysDiscard,
                   entry.faults);
        entry.found = made;
    }
    entry.status = entry.faults.empty() ? Status::Found : Status::Faulty;
    if (entry.status == Status::Faulty) entry.found = nullptr;
    return entry;
}

SceneObject* LevelTemplate::instantiate(World& world, Vec3 position, float rotation,
                                        SceneObject* parent) const {
    FaultList faults;
    const Placement placement{position, rotation, parent};
    std::vector<SceneObject*> roots = buildLevel(world, *file_, context_, LevelShape::Template,
                                                 FaultPolicy::KeepAndLog, faults, &placement);
    // Nothing built: refused (the live-object bound), and the faults are in the log.
    return roots.empty() ? nullptr : roots.front();
}
