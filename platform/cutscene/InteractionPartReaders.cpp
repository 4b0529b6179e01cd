/*
 * Turns level data into audio sources, low-pass filters and cutscene players on a scene object.
 * Each reader checks the value's shape, adds the part, fills it from the keys and sends faults to
 * the FieldReader rather than throwing. A cutscene goes one step further: its timeline, inline or
 * in a file below the content root, is parsed as JSON and handed to readCutsceneTimeline.
 */
#include "platform/cutscene/InteractionPartReaders.hpp"

#include <fstream>
#include <initializer_list>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/ContentFolder.hpp"
#include "platform/FieldCodec.hpp"
#include "platform/PartReaderKit.hpp"
#include "platform/PartReaders.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/cutscene/CutscenePlayer.hpp"
#include "platform/level/AssetPath.hpp"

namespace {
using nlohmann::json;

// Both ends are accepted. A value outside is not clamped: 1.2 is reported and the fallback is
// used, not 1.
float readFraction(const json& value, const char* name, float fallback, FieldReader& r) {
    float v = fallback;
    readKey(value, name, v, r);
    if (v < 0.0f || v > 1.0f) {
        r.fault(std::string(name) + ": out of range (expected 0 to 1)");
        return fallback;
    }
    return v;
}

float readPositive(const json& value, const char* name, float fallback, FieldReader& r) {
    float v = fallback;
    readKey(value, name, v, r);
    // Written as a negation so that NaN, which fails every comparison, is refused along with zero
    // and negative numbers.
    if (!(v > 0.0f)) {
        r.fault(std::string(name) + ": not positive (expected a number > 0)");
        return fallback;
    }
    return v;
}

void readAudio(SceneObject& object, const json& value, FieldReader& r) {
    if (!isPartObject(value, r)) return;
    refuseUnknownKeys(value, {"clip", "playOnAwake", "loop", "volume"}, r);
    AssetPath clip;
    readKey(value, "clip", clip, r);
    bool playOnAwake = false;
    bool loop = false;
    readKey(value, "playOnAwake", playOnAwake, r);
    readKey(value, "loop", loop, r);
    const float volume = readFraction(value, "volume", 1.0f, r);
    auto* source = object.addPart<AudioSource>();
    source->loop = loop;
    source->setVolume(volume);
    source->setClip(clip.path);
    // Set last: the part may start playing as soon as it is told to.
    source->playOnAwake = playOnAwake;
    // On an inactive object only the flag is kept; nothing starts here.
    if (playOnAwake && object.activeInScene()) source->play();
}

void readLowPass(SceneObject& object, const json& value, FieldReader& r) {
    if (!isPartObject(value, r)) return;
    refuseUnknownKeys(value, {"enabled", "cutoff", "resonance"}, r);
    bool enabled = true;
    readKey(value, "enabled", enabled, r);
    auto* filter = object.addPart<AudioLowPassFilter>();
    // The filter's own current values serve as fallbacks, so its defaults are not repeated here.
    filter->setCutoffFrequency(readPositive(value, "cutoff", filter->cutoffFrequency(), r));
    filter->setResonanceQ(readPositive(value, "resonance", filter->resonanceQ(), r));
    filter->setEnabled(enabled);
}

// Gives null when there is no usable timeline. Faults about the path go through the nested reader;
// faults in the contents go to `r` with the file path, or "timeline" for inline data, in front.
std::shared_ptr<const CutsceneTimeline> readTimeline(const json& value,
                                                     const std::string& contentRoot,
                                                     FieldReader& r) {
    KeyedReader field(r, "timeline");
    json text = value;
    std::string where = "timeline";
    if (value.is_string()) {
        AssetPath path;
        FieldCodec<AssetPath>::read(value, path, field);
        if (path.path.empty()) return nullptr;
        // Checked before the file is opened, so a refused path is not read.
        if (auto escape = linkEscapeFault(contentRoot, path.path)) {
            field.fault(*escape);
            return nullptr;
        }
        std::ifstream in(contentRoot + "/" + path.path);
        // With exceptions off, bad syntax gives a discarded value, which the next check turns into
        // a fault.
        text = json::parse(in, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
        if (!in || text.is_discarded()) {
            field.fault("cannot read \"" + path.path +
                        "\" as JSON (expected a cutscene file in the content folder)");
            return nullptr;
        }
        where = path.path;
    }
    auto timeline = std::make_shared<CutsceneTimeline>();
    // One fault is enough to drop the whole timeline, so a half-read one does not reach the
    // player.
    const bool ok = readCutsceneTimeline(text, *timeline,
                                         [&](const std::string& m) { r.fault(where + ": " + m); });
    return ok ? timeline : nullptr;
}

void readCutscene(SceneObject& object, const json& value, FieldReader& r,
                  const std::string& contentRoot) {
    if (!isPartObject(value, r)) return;
    refuseUnknownKeys(value, {"timeline", "playOnAwake", "wrap"}, r);
    // Refused before the part is added, so the object gets no player. Faults found further down
    // leave a player in place, with a null timeline if that was at fault.
    if (!value.contains("timeline")) {
        r.fault("timeline: missing (expected a cutscene file path or an inline timeline)");
        return;
    }
    auto* player = object.addPart<CutscenePlayer>();
    readKey(value, "playOnAwake", player->playOnAwake, r);
    std::string wrap = "none";
    readKey(value, "wrap", wrap, r);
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
    // The closure keeps its own copy of the root, because a reader is called with only the object,
    // the value and the FieldReader.
    PartReaders::add(
        "cutscene", [root = std::move(contentRoot)](SceneObject& o, const json& v, FieldReader& r) {
            readCutscene(o, v, r, root);
        });
}
