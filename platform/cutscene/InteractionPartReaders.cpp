#include "platform/cutscene/InteractionPartReaders.hpp"

#include <fstream>
#include <initializer_list>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/FieldCodec.hpp"
#include "platform/PartReaders.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/cutscene/CutscenePlayer.hpp"
#include "platform/level/AssetPath.hpp"

namespace {
using nlohmann::json;

/// Passes faults on with the name of the field inside the part ("clip: not a string ...").
class FieldOfPart : public FieldReader {
  public:
    FieldOfPart(FieldReader& part, std::string field) : part_(part), field_(std::move(field)) {}
    void fault(const std::string& message) override { part_.fault(field_ + ": " + message); }
    SceneObject* object(const json& ref) override { return part_.object(ref); }
    Script* script(const json& ref, const ScriptKind& kind) override {
        return part_.script(ref, kind);
    }
    Part* part(const json& ref, const std::type_info& type) override {
        return part_.part(ref, type);
    }
    TemplateRef templ(const json& ref) override { return part_.templ(ref); }
    void eventList(const json& value, EventList& out) override { part_.eventList(value, out); }

  private:
    FieldReader& part_;
    std::string field_;
};

/// The part's JSON must be an object with only these fields.
bool isPartObject(const json& value, std::initializer_list<const char*> fields, FieldReader& r) {
    if (!value.is_object()) {
        r.fault("not an object (expected {...} with " + std::to_string(fields.size()) +
                " optional fields)");
        return false;
    }
    for (const auto& [name, v] : value.items()) {
        bool known = false;
        for (const char* f : fields) known = known || name == f;
        if (!known) {
            std::string list;
            for (const char* f : fields) list += (list.empty() ? "" : ", ") + std::string(f);
            r.fault(name + ": unknown field (expected one of " + list + ")");
        }
    }
    return true;
}

template <class T>
void readOptional(const json& value, const char* name, T& out, FieldReader& r) {
    if (!value.contains(name)) return;
    FieldOfPart field(r, name);
    FieldCodec<T>::read(value.at(name), out, field);
}

float readFraction(const json& value, const char* name, float fallback, FieldReader& r) {
    float v = fallback;
    readOptional(value, name, v, r);
    if (v < 0.0f || v > 1.0f) {
        r.fault(std::string(name) + ": out of range (expected 0 to 1)");
        return fallback;
    }
    return v;
}

float readPositive(const json& value, const char* name, float fallback, FieldReader& r) {
    float v = fallback;
    readOptional(value, name, v, r);
    if (!(v > 0.0f)) {
        r.fault(std::string(name) + ": not positive (expected a number > 0)");
        return fallback;
    }
    return v;
}

void readAudio(SceneObject& object, const json& value, FieldReader& r) {
    if (!isPartObject(value, {"clip", "playOnAwake", "loop", "volume"}, r)) return;
    AssetPath clip;
    readOptional(value, "clip", clip, r);
    bool playOnAwake = false;
    bool loop = false;
    readOptional(value, "playOnAwake", playOnAwake, r);
    readOptional(value, "loop", loop, r);
    const float volume = readFraction(value, "volume", 1.0f, r);
    auto* source = object.addPart<AudioSource>();
    source->loop = loop;
    source->setVolume(volume);
    source->setClip(clip.path);
    // Set last: the part may start playing as soon as it is told to.
    source->playOnAwake = playOnAwake;
    if (playOnAwake && object.activeInScene()) source->play();
}

void readLowPass(SceneObject& object, const json& value, FieldReader& r) {
    if (!isPartObject(value, {"enabled", "cutoff", "resonance"}, r)) return;
    bool enabled = true;
    readOptional(value, "enabled", enabled, r);
    auto* filter = object.addPart<AudioLowPassFilter>();
    filter->setCutoffFrequency(readPositive(value, "cutoff", filter->cutoffFrequency(), r));
    filter->setResonanceQ(readPositive(value, "resonance", filter->resonanceQ(), r));
    filter->setEnabled(enabled);
}

std::shared_ptr<const CutsceneTimeline> readTimeline(const json& value,
                                                     const std::string& contentRoot,
                                                     FieldReader& r) {
    FieldOfPart field(r, "timeline");
    json text = value;
    std::string where = "timeline";
    if (value.is_string()) {
        AssetPath path;
        FieldCodec<AssetPath>::read(value, path, field);
        if (path.path.empty()) return nullptr;
        std::ifstream in(contentRoot + "/" + path.path);
        text = json::parse(in, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
        if (!in || text.is_discarded()) {
            field.fault("cannot read \"" + path.path +
                        "\" as JSON (expected a cutscene file in the content folder)");
            return nullptr;
        }
        where = path.path;
    }
    auto timeline = std::make_shared<CutsceneTimeline>();
    const bool ok = readCutsceneTimeline(text, *timeline,
                                         [&](const std::string& m) { r.fault(where + ": " + m); });
    return ok ? timeline : nullptr;
}

void readCutscene(SceneObject& object, const json& value, FieldReader& r,
                  const std::string& contentRoot) {
    if (!isPartObject(value, {"timeline", "playOnAwake", "wrap"}, r)) return;
    if (!value.contains("timeline")) {
        r.fault("timeline: missing (expected a cutscene file path or an inline timeline)");
        return;
    }
    auto* player = object.addPart<CutscenePlayer>();
    readOptional(value, "playOnAwake", player->playOnAwake, r);
    std::string wrap = "none";
    readOptional(value, "wrap", wrap, r);
    if (wrap == "hold")
        player->wrap = CutsceneWrap::Hold;
    else if (wrap == "loop")
        player->wrap = CutsceneWrap::Loop;
    else if (wrap != "none")
        r.fault("wrap: \"" + wrap + "\" (expected \"none\", \"hold\" or \"loop\")");
    player->timeline = readTimeline(value.at("timeline"), contentRoot, r);
}
}  // namespace

void registerInteractionPartReaders(std::string contentRoot) {
    PartReaders::add("audio", readAudio);
    PartReaders::add("lowPass", readLowPass);
    PartReaders::add(
        "cutscene", [root = std::move(contentRoot)](SceneObject& o, const json& v, FieldReader& r) {
            readCutscene(o, v, r, root);
        });
}
