/*
 * Carries the player's settings between whole percents, as the options and the query hold them,
 * and the shares of 1 that the world's audio and layout take. One direction writes options into
 * the world, the other reads the world's current values back as a query. A world without one of
 * the two modules skips that module's settings both ways.
 */
#include "app/PlayerSettings.hpp"

#include <cmath>

#include "platform/World.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/ui/UiLayout.hpp"

namespace {
// Must match the percent defaults in RunOptions: a setting at this value is left out of the query.
constexpr int kDefaultPercent = 100;

float share(int percent) {
    return static_cast<float>(percent) / 100.0f;
}

// Rounds rather than truncates, so a share just under a whole percent, such as 0.3999, still gives
// 40.
int percent(float share) {
    return static_cast<int>(std::lround(share * 100.0f));
}

// Compares whole percents, so 1.004 counts as the default and adds nothing.
void addPercent(std::string& query, const char* name, float value) {
    if (percent(value) == kDefaultPercent) return;
    if (!query.empty()) query += '&';
    query += std::string(name) + '=' + std::to_string(percent(value));
}
}  // namespace

void applySettings(World& world, const RunOptions& options) {
    if (Audio* audio = world.module<Audio>()) {
        audio->setGroupVolume(SoundGroup::Music, share(options.musicVolume));
        audio->setGroupVolume(SoundGroup::Effects, share(options.effectsVolume));
    }
    if (UiLayout* layout = world.module<UiLayout>()) {
        layout->setControlScale(share(options.controlSize));
        layout->setControlOpacity(share(options.controlOpacity));
        layout->setLeftHanded(options.leftHanded);
    }
}

std::string settingsQuery(const World& world) {
    std::string query;
    if (const Audio* audio = world.module<Audio>()) {
        addPercent(query, "music-volume", audio->groupVolume(SoundGroup::Music));
        addPercent(query, "effects-volume", audio->groupVolume(SoundGroup::Effects));
    }
    if (const UiLayout* layout = world.module<UiLayout>()) {
        addPercent(query, "control-size", layout->controlScale());
        addPercent(query, "control-opacity", layout->controlOpacity());
        if (layout->leftHanded()) query += query.empty() ? "left-handed=1" : "&left-handed=1";
    }
    return query;
}
