/*
 * Reads the longer field types: colours, layer lists and script references that name their own
 * kind. Problems go to the FieldReader as faults and reading carries on, so a bad value does not
 * stop the load from here. A malformed colour string or layer list leaves the field at its earlier
 * value.
 */
#include "platform/FieldCodec.hpp"

#include <cctype>

namespace {
// Gives 0 to 15, or -1 for a character that is no hex digit. The cast to unsigned char is needed
// because tolower is undefined for negative values.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

// `out` is written only after the whole text has parsed.
bool parseHexColour(const std::string& text, Rgba& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    float channels[4] = {0, 0, 0, 1};
    // Each step reads one pair after the '#': in "#ff8000", i = 1 takes characters 3 and 4, "80",
    // which gives 128 / 255, about 0.5. Seven characters make three steps, so alpha stays 1.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int hi = hexDigit(text[1 + i * 2]);
        const int lo = hexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}
}  // namespace

Script* FieldReader::anyScript(const nlohmann::json& ref) {
    if (ref.is_null()) return nullptr;
    // A reference that is not an object gets end() as well, so it shares the fault for a missing
    // kind.
    const auto kindName = ref.is_object() ? ref.find("kind") : ref.end();
    if (kindName == ref.end() || !kindName->is_string()) {
        fault("a script reference must name its kind (expected {\"object\": ..., \"kind\": \"...\"})");
        return nullptr;
    }
    const ScriptKind* kind = ScriptKinds::find(kindName->get<std::string>());
    if (kind == nullptr) {
        fault("unknown script kind '" + kindName->get<std::string>() + "' (expected a registered kind)");
        return nullptr;
    }
    return script(ref, *kind);
}

void FieldCodec<Rgba>::read(const nlohmann::json& j, Rgba& out, FieldReader& r) {
    if (j.is_string()) {
        if (!parseHexColour(j.get<std::string>(), out)) r.fault("not a colour (expected " + expected() + ")");
        return;
    }
    if (!j.is_array() || j.size() < 3 || j.size() > 4) {
        r.fault("not a colour (expected " + expected() + ")");
        return;
    }
    // These are the fallbacks for entries that are not numbers: red, green and blue keep their
    // present value, alpha becomes 1, as it does in a list of three.
    float channels[4] = {out.r, out.g, out.b, 1.0f};
    for (std::size_t i = 0; i < j.size(); ++i) {
        const float v = codec_detail::readFloat(j[i], r, channels[i]);
        // Leaving here drops the channels already read too, so the colour stays unchanged.
        if (v < 0.0f || v > 1.0f) {
            r.fault("colour channel " + std::to_string(v) + " is outside 0..1 (expected " + expected() + ")");
            return;
        }
        channels[i] = v;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
}

void FieldCodec<LayerMask>::read(const nlohmann::json& j, LayerMask& out, FieldReader& r) {
    if (!j.is_array()) {
        r.fault("not a layer list (expected " + expected() + ")");
        return;
    }
    LayerMask mask;
    for (const auto& item : j) {
        // The type is tested first, so 2.5 is refused rather than cut to 2, and the range is
        // checked before the value is narrowed to int.
        if (!item.is_number_integer() || item.get<long long>() < 0 || item.get<long long>() >= kLayerCount) {
            r.fault("a layer must be a number from 0 to 31 (expected " + expected() + ")");
            return;
        }
        mask = mask | LayerMask::of(item.get<int>());
    }
    // Assigned only once every entry has passed, so one bad layer never leaves half a mask.
    out = mask;
}
