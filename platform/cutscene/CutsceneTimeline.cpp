/*
 * Reads a cutscene timeline from JSON and checks it, reporting problems through a fault sink with
 * the path of the offending field. readCutsceneTimeline takes the duration first, since key times
 * are checked against it, then passes each track to readTrack, which wraps its keys in KeyReader
 * and sends them to the reader for the track's kind. Most faults don't end the reading, so one run
 * can report several. The result is true only when nothing was faulted.
 */
#include "platform/cutscene/CutsceneTimeline.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace {
using nlohmann::json;

// Ties a track's JSON field name to its kind. The same field carries the target's path as its
// value, as in {"audio": "Door", "keys": [...]}.
struct TrackType {
    const char* key;
    CutsceneTrackKind kind;
};
constexpr TrackType kTrackTypes[] = {
    {"activation", CutsceneTrackKind::Activation}, {"transform", CutsceneTrackKind::Transform},
    {"animation", CutsceneTrackKind::Animation},   {"calls", CutsceneTrackKind::Calls},
    {"audio", CutsceneTrackKind::Audio},           {"dialog", CutsceneTrackKind::Dialog},
};

// Typed access to one key's fields, where a bad value is reported, noted in ok_ and replaced by a
// fallback so reading can go on. It keeps references to the JSON and the sink, so both must
// outlive it.
class KeyReader {
  public:
    KeyReader(const json& key, std::string where, const FaultSink& fault)
        : key_(key), where_(std::move(where)), fault_(fault) {}

    bool has(const char* name) const { return key_.contains(name); }
    void fault(const std::string& field, const std::string& message) const {
        // Gives messages such as "tracks[0].keys[2].time: ..."; an empty field name puts the fault
        // on the key as a whole.
        fault_(where_ + (field.empty() ? "" : "." + field) + ": " + message);
        ok_ = false;
    }
    // A missing field gives the fallback without a fault, so callers that require the field test
    // has() themselves. The same holds for boolean and text, with false and an empty string.
    float number(const char* name, float fallback) const {
        if (!has(name)) return fallback;
        const json& v = key_.at(name);
        if (!v.is_number() || !std::isfinite(v.get<double>())) {
            fault(name, "not a finite number (expected a number)");
            return fallback;
        }
        return v.get<float>();
    }
    bool boolean(const char* name) const {
        if (!has(name) || key_.at(name).is_boolean()) return has(name) && key_.at(name).get<bool>();
        fault(name, "not a bool (expected true or false)");
        return false;
    }
    std::string text(const char* name) const {
        if (!has(name)) return {};
        if (key_.at(name).is_string()) return key_.at(name).get<std::string>();
        fault(name, "not a string (expected a string)");
        return {};
    }
    // Unlike the other readers this one doesn't test for a missing field: call has() first,
    // because at() throws when the name is absent.
    Vec2 vec(const char* name, Vec2 fallback) const {
        const json& v = key_.at(name);
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() ||
            !std::isfinite(v[0].get<double>()) || !std::isfinite(v[1].get<double>())) {
            fault(name, "not a vector (expected [x, y])");
            return fallback;
        }
        return {v[0].get<float>(), v[1].get<float>()};
    }
    // Faults every field outside the list, so a misspelt optional field is reported rather than
    // silently ignored.
    void onlyFields(std::initializer_list<const char*> allowed) const {
        for (const auto& item : key_.items())
            if (std::none_of(allowed.begin(), allowed.end(),
                             [&item](const char* a) { return item.key() == a; }))
                fault(item.key(), "unknown field (expected one of " + join(allowed) + ")");
    }
    bool ok() const { return ok_; }

  private:
    static std::string join(std::initializer_list<const char*> names) {
        std::string s;
        for (const char* n : names) s += (s.empty() ? "" : ", ") + std::string(n);
        return s;
    }
    const json& key_;
    std::string where_;
    const FaultSink& fault_;
    // Mutable because the reading methods are const yet must record a failure.
    mutable bool ok_ = true;
};

MethodArg readArg(const json& v, const KeyReader& r) {
    if (v.is_boolean()) return v.get<bool>();
    // Integers are tested before numbers in general, since is_number holds for both: 3 becomes an
    // int and 3.0 a float.
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_number() && std::isfinite(v.get<double>())) return v.get<float>();
    if (v.is_string()) return v.get<std::string>();
    r.fault("arg", "not a plain value (expected a number, bool or string)");
    return {};
}

void readAnimationKey(const KeyReader& r, CutsceneKey& k) {
    r.onlyFields({"time", "trigger", "bool", "float", "int", "value"});
    const std::pair<const char*, AnimationParamKind> kinds[] = {
        {"trigger", AnimationParamKind::Trigger},
        {"bool", AnimationParamKind::Bool},
        {"float", AnimationParamKind::Float},
        {"int", AnimationParamKind::Int}};
    int found = 0;
    // Goes through all four names instead of stopping at the first, so that a key with two
    // parameters is caught as well as one with none.
    for (const auto& [name, kind] : kinds) {
        if (!r.has(name)) continue;
        ++found;
        k.paramKind = kind;
        k.parameter = r.text(name);
    }
    if (found != 1)
        r.fault(
            "",
            "needs exactly one parameter (expected \"trigger\", \"bool\", \"float\" or \"int\")");
    if (k.paramKind == AnimationParamKind::Bool) k.flag = r.boolean("value");
    // A trigger takes no value, so one given with it is not read. An int parameter is stored as a
    // float and must be whole: 2.0 passes and 2.5 is faulted.
    if (k.paramKind == AnimationParamKind::Float || k.paramKind == AnimationParamKind::Int) {
        k.number = r.number("value", 0.0f);
        if (k.paramKind == AnimationParamKind::Int && k.number != std::floor(k.number))
            r.fault("value", "not a whole number (expected a whole number)");
    }
}

void readCallKey(const KeyReader& r, const json& j, CutsceneKey& k) {
    r.onlyFields({"time", "method", "script", "arg"});
    k.method = r.text("method");
    k.script = r.text("script");
    if (k.method.empty()) r.fault("method", "missing (expected a method name)");
    if (j.contains("arg")) k.arg = readArg(j.at("arg"), r);
    if (k.script.empty()) return;
    // Looks the kind up while loading, so script kinds must be registered before a timeline that
    // names them is read. Without a script name the method can't be checked here, as the receiver
    // isn't known.
    const ScriptKind* kind = ScriptKinds::find(k.script);
    if (kind == nullptr)
        r.fault("script", "unknown script kind \"" + k.script + "\" (expected a registered kind)");
    else if (!k.method.empty() && kind->method(k.method) == nullptr)
        r.fault("method", "\"" + k.script + "\" has no method \"" + k.method +
                              "\" (expected one of its methods)");
}

void readKey(CutsceneTrackKind kind, const json& j, const KeyReader& r, CutsceneKey& k) {
    switch (kind) {
        case CutsceneTrackKind::Activation:
            r.onlyFields({"time", "active"});
            if (!r.has("active")) r.fault("active", "missing (expected true or false)");
            k.flag = r.boolean("active");
            break;
        case CutsceneTrackKind::Transform:
            r.onlyFields({"time", "position", "rotation", "scale"});
            // The assignments inside the conditions are intended: they record which components the
            // key carries, and sampling skips the keys that lack one. They also guard the calls to
            // vec, which needs the field to exist.
            if ((k.hasPosition = r.has("position"))) k.position = r.vec("position", {});
            if ((k.hasRotation = r.has("rotation"))) k.rotation = r.number("rotation", 0.0f);
            if ((k.hasScale = r.has("scale"))) k.scale = r.vec("scale", {1, 1});
            break;
        case CutsceneTrackKind::Animation:
            readAnimationKey(r, k);
            break;
        case CutsceneTrackKind::Calls:
            readCallKey(r, j, k);
            break;
        case CutsceneTrackKind::Audio:
            r.onlyFields({"time", "play"});
            if (!r.has("play")) r.fault("play", "missing (expected true to play, false to stop)");
            k.flag = r.boolean("play");
            break;
        case CutsceneTrackKind::Dialog:
            r.onlyFields({"time", "text"});
            if (!r.has("text")) r.fault("text", "missing (expected a string)");
            k.text = r.text("text");
            break;
    }
}

bool readTrack(const json& j, const std::string& where, float duration, CutsceneTrack& track,
               const FaultSink& fault) {
    bool ok = true;
    const auto bad = [&](const std::string& m) {
        fault(where + m);
        ok = false;
    };
    if (!j.is_object()) {
        bad(": not an object (expected {\"<kind>\": target, \"keys\": [...]})");
        return false;
    }
    int kinds = 0;
    // The keys are read after this loop, because how they are read depends on the kind found here,
    // wherever it stands among the fields.
    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        const json& value = item.value();
        const auto type = std::find_if(std::begin(kTrackTypes), std::end(kTrackTypes),
                                       [&key](const TrackType& t) { return key == t.key; });
        if (type != std::end(kTrackTypes)) {
            ++kinds;
            track.kind = type->kind;
            if (value.is_string())
                track.target = value.get<std::string>();
            else
                bad("." + key + ": not a string (expected an object path)");
        } else if (key != "keys") {
            bad("." + key +
                ": unknown field (expected a track kind: activation, transform, animation, calls, "
                "audio, dialog; and keys)");
        }
    }
    // Reading goes on after this fault, using the last kind found or the track's default one, so
    // faults in the keys are reported in the same run.
    if (kinds != 1)
        bad(": needs exactly one track kind (expected activation, transform, animation, calls, "
            "audio or dialog)");
    if (!j.contains("keys") || !j.at("keys").is_array()) {
        bad(".keys: missing or not a list (expected a list of keys)");
        return false;
    }
    const json& keys = j.at("keys");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string at = where + ".keys[" + std::to_string(i) + "]";
        if (!keys[i].is_object()) {
            fault(at + ": not an object (expected {\"time\": seconds, ...})");
            ok = false;
            // A key that is no object is left out of the track, while the ones after it are still
            // checked.
            continue;
        }
        KeyReader r(keys[i], at, fault);
        CutsceneKey key;
        if (!r.has("time")) r.fault("time", "missing (expected seconds from the start)");
        key.time = r.number("time", 0.0f);
        // Both ends are allowed: in a 4 s cutscene, keys at 0 and at 4 are valid.
        if (key.time < 0.0f || key.time > duration)
            r.fault("time", "outside the cutscene (expected 0 to the duration, " +
                                std::to_string(duration) + " s)");
        readKey(track.kind, keys[i], r, key);
        ok = ok && r.ok();
        track.keys.push_back(std::move(key));
    }
    // Keys may be written in any order, but sampling and the first and last key tests need them
    // sorted. The stable sort keeps keys of equal time in their written order, which is also the
    // order they fire in.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const CutsceneKey& a, const CutsceneKey& b) { return a.time < b.time; });
    return ok;
}
}  // namespace

// On false, out may already hold a new duration and some of the tracks, so callers should use it
// only after true.
bool readCutsceneTimeline(const json& j, CutsceneTimeline& out, const FaultSink& fault) {
    if (!j.is_object()) {
        fault("timeline: not an object (expected {\"duration\": seconds, \"tracks\": [...]})");
        return false;
    }
    bool ok = true;
    for (const auto& [key, value] : j.items())
        if (key != "duration" && key != "tracks") {
            fault(key + ": unknown field (expected duration or tracks)");
            ok = false;
        }
    const json* d = j.contains("duration") ? &j.at("duration") : nullptr;
    if (d == nullptr || !d->is_number() || !std::isfinite(d->get<double>()) ||
        d->get<double>() <= 0.0) {
        fault("duration: missing or not a positive number (expected seconds > 0)");
        // Stops here, since without a duration no key time could be checked.
        return false;
    }
    out.duration = d->get<float>();
    if (!j.contains("tracks") || !j.at("tracks").is_array()) {
        fault("tracks: missing or not a list (expected a list of tracks)");
        return false;
    }
    const json& tracks = j.at("tracks");
    out.tracks.clear();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        CutsceneTrack track;
        ok =
            readTrack(tracks[i], "tracks[" + std::to_string(i) + "]", out.duration, track, fault) &&
            ok;
        out.tracks.push_back(std::move(track));
    }
    return ok;
}
