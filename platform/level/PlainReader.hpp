#pragma once
// A FieldReader for files that are not levels (project settings, the scene list): it reports
// faults at the value being read and refuses references, which only levels can hold.

#include <string>

#include "platform/FieldCodec.hpp"
#include "platform/level/JsonText.hpp"
#include "platform/level/LevelFault.hpp"

class PlainReader final : public FieldReader {
  public:
    PlainReader(const JsonText& json, std::string displayName, FaultList& faults)
        : json_(json), displayName_(std::move(displayName)), faults_(faults) {}

    /// Subsequent faults are reported at `node`, under `path`.
    void at(const nlohmann::json& node, std::string path) {
        node_ = &node;
        path_ = std::move(path);
    }
    void fault(const std::string& message) override {
        const int line = node_ != nullptr ? json_.lineOf(*node_) : 0;
        faults_.push_back(faultText(displayName_, line == 0 ? 1 : line, path_, message));
    }
    SceneObject* object(const nlohmann::json& /*ref*/) override { return refused(); }
    Script* script(const nlohmann::json& /*ref*/, const ScriptKind& /*kind*/) override {
        return refused();
    }
    Part* part(const nlohmann::json& /*ref*/, const PartType& /*wanted*/) override {
        return refused();
    }
    TemplateRef templ(const nlohmann::json& /*ref*/) override { return refused(); }
    void eventList(const nlohmann::json& /*value*/, EventList& /*out*/) override { refused(); }

  private:
    std::nullptr_t refused() {
        fault("references are not allowed here (expected a plain value)");
        return nullptr;
    }

    const JsonText& json_;
    std::string displayName_;
    FaultList& faults_;
    const nlohmann::json* node_ = nullptr;
    std::string path_;
};
