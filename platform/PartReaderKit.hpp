#pragma once
// Small pieces every part reader uses: faults named by the key they concern, unknown keys
// refused, optional keys read through their field codec.

#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/FieldCodec.hpp"

/// Passes everything to an outer reader, naming the key being read in front of each fault
/// ("clip: not a string ...").
class KeyedReader : public FieldReader {
  public:
    KeyedReader(FieldReader& outer, std::string key) : outer_(outer), key_(std::move(key)) {}
    void fault(const std::string& message) override { outer_.fault(key_ + ": " + message); }
    SceneObject* object(const nlohmann::json& ref) override { return outer_.object(ref); }
    Script* script(const nlohmann::json& ref, const ScriptKind& kind) override {
        return outer_.script(ref, kind);
    }
    Script* anyScript(const nlohmann::json& ref) override { return outer_.anyScript(ref); }
    Part* part(const nlohmann::json& ref, const PartType& wanted) override {
        return outer_.part(ref, wanted);
    }
    TemplateRef templ(const nlohmann::json& ref) override { return outer_.templ(ref); }
    void eventList(const nlohmann::json& value, EventList& out) override {
        outer_.eventList(value, out);
    }

  private:
    FieldReader& outer_;
    std::string key_;
};

/// A part's JSON must be an object; otherwise one fault and false.
bool isPartObject(const nlohmann::json& value, FieldReader& reader);

/// One fault for each key of `value` that is not in `known`: "key: unknown key (expected ...)".
void refuseUnknownKeys(const nlohmann::json& value, std::initializer_list<std::string_view> known,
                       FieldReader& reader);

/// Reads `key` into `out` with its field codec when present; faults are named by the key.
template <class T>
void readKey(const nlohmann::json& value, const char* key, T& out, FieldReader& reader) {
    const auto it = value.find(key);
    if (it == value.end()) return;
    KeyedReader keyed(reader, key);
    FieldCodec<T>::read(*it, out, keyed);
}
