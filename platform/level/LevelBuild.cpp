// The two phases of a build: every object, part and script is made and the values authored for
// it applied, then the parts and fields are read (every object exists by then, so references
// resolve); a faulty build is kept or discarded by its policy.
#include "platform/level/LevelBuild.hpp"

#include "platform/Log.hpp"
#include "platform/PartReaders.hpp"
#include "platform/World.hpp"
#include "platform/level/LevelBuilder.hpp"

using namespace level_build;

std::vector<SceneObject*> LevelBuilder::build(LevelShape shape, FaultPolicy policy,
                                              const Placement* placement) {
    const std::size_t faultsBefore = faults_.size();
    World::Construction batch(world_);
    placement_ = placement;
    placing_.push_back(&file_);  // a template placing itself is caught at once
    readDocument(shape);
    readParts();
    readFields();
    const bool faulty = faults_.size() > faultsBefore;
    if (policy == FaultPolicy::AlwaysDiscard || (policy == FaultPolicy::RefuseFaulty && faulty)) {
        discard();
        return {};
    }
    for (std::size_t i = faultsBefore; i < faults_.size(); ++i) devLog(faults_[i]);
    return roots_;
}

void LevelBuilder::readParts() {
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

void LevelBuilder::readFields() {
    for (const ScriptEntry& entry : scripts_) {
        const auto fields = entry.node->find("fields");
        if (fields == entry.node->end() || !fields->is_object()) continue;
        const ScriptKind& kind = entry.script->kind();
        for (const auto& [key, value] : fields->items()) {
            enterField(value, entry.path + ".fields." + key);
            const FieldInfo* field = kind.field(key);
            if (field == nullptr) {
                fault("unknown field of " + kind.name +
                      " (expected one of: " + namesOf(kind.fields) + ")");
                continue;
            }
            const json& fieldValue = value;
            guarded([&] { field->read(*entry.script, fieldValue, *this); });
        }
    }
}

/// Removing the scripts before the batch closes keeps every creation step from running;
/// the objects go at the end of the frame like any destroyed object.
void LevelBuilder::discard() {
    for (const ScriptEntry& entry : scripts_) entry.script->object().removeScript(*entry.script);
    for (SceneObject* root : roots_) world_.destroy(*root);
    roots_.clear();
}

std::vector<SceneObject*> buildLevel(World& world, const LevelFile& file,
                                     const LevelContext& context, LevelShape shape,
                                     FaultPolicy policy, FaultList& faults,
                                     const Placement* placement) {
    LevelBuilder builder(world, file, context, faults);
    return builder.build(shape, policy, placement);
}
