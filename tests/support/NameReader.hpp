#pragma once
// Sets authored fields of scripts in fixture scenes built in code, through the same reflection
// tables the level loader uses. References name objects rather than ids:
//   "Name"                        an object (the first of that name)
//   {"object": "Name"}            a script of the asked kind on it ({"kind": ...} for any kind)
//   {"object": "Name", "part": n} its n-th part of the asked type (0 when left out)
//   "TemplateName"                a template, through the lookup the fixture gives
//   [{target, script, method, arg}] an event list; arg may be a number, bool or string

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/FieldCodec.hpp"
#include "platform/World.hpp"

namespace support {
using TemplateLookup = std::function<TemplateRef(const std::string& name)>;

class NameReader final : public FieldReader {
  public:
    explicit NameReader(World& world, TemplateLookup templates = {})
        : world_(world), templates_(std::move(templates)) {}
    std::vector<std::string> faults;

    void fault(const std::string& message) override { faults.push_back(message); }

    SceneObject* object(const nlohmann::json& ref) override {
        if (ref.is_null()) return nullptr;
        SceneObject* o = ref.is_string() ? world_.find(ref.get<std::string>()) : nullptr;
        if (o == nullptr) fault("no object " + ref.dump());
        return o;
    }

    Script* script(const nlohmann::json& ref, const ScriptKind& kind) override {
        SceneObject* o = object(ref.is_object() ? ref.at("object") : ref);
        return o != nullptr ? o->getScript(kind) : nullptr;
    }

    Part* part(const nlohmann::json& ref, const PartType& wanted) override {
        SceneObject* o = object(ref.is_object() ? ref.at("object") : ref);
        if (o == nullptr) return nullptr;
        const int index = ref.is_object() && ref.contains("part") ? ref["part"].get<int>() : 0;
        int seen = 0;
        for (const auto& p : o->parts()) {
            if (wanted.accepts(*p) && seen++ == index) return p.get();
        }
        fault("no such part on " + o->name());
        return nullptr;
    }

    TemplateRef templ(const nlohmann::json& ref) override {
        if (ref.is_null()) return nullptr;
        TemplateRef found =
            templates_ && ref.is_string() ? templates_(ref.get<std::string>()) : nullptr;
        if (found == nullptr) fault("no template " + ref.dump());
        return found;
    }

    void eventList(const nlohmann::json& value, EventList& out) override {
        out = EventList{};
        for (const auto& e : value) {
            const ScriptKind* kind =
                e.contains("script") ? ScriptKinds::find(e["script"].get<std::string>()) : nullptr;
            out.add({Handle<SceneObject>(object(e["target"])), kind, e["method"].get<std::string>(),
                     argumentOf(e)});
        }
    }

  private:
    static MethodArg argumentOf(const nlohmann::json& entry) {
        const auto arg = entry.find("arg");
        if (arg == entry.end()) return {};
        if (arg->is_boolean()) return arg->get<bool>();
        if (arg->is_number_integer()) return arg->get<int>();
        if (arg->is_number()) return arg->get<float>();
        if (arg->is_string()) return arg->get<std::string>();
        return {};
    }

    World& world_;
    TemplateLookup templates_;
};

/// Applies one authored field by name, failing the test on an unknown field or a fault.
inline void setField(Script& script, const std::string& field, const nlohmann::json& value,
                     const TemplateLookup& templates = {}) {
    NameReader reader(script.world(), templates);
    const FieldInfo* info = script.kind().field(field);
    ASSERT_NE(info, nullptr) << script.kind().name << "." << field;
    info->read(script, value, reader);
    ASSERT_TRUE(reader.faults.empty()) << reader.faults.front();
}
}  // namespace support
