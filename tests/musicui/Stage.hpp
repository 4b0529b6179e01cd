#pragma once
// Small scenes built in code around a real World with the Input and Audio modules (SDL's dummy
// sound driver, the game's own music files): a menu, levels with a player, the story's
// "Level 4" and "Level 5", and a scene without a player.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "audio_ui/DialogSystem.hpp"
#include "audio_ui/MusicManager.hpp"
#include "audio_ui/Mute.hpp"
#include "audio_ui/PauseMenu.hpp"
#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "platform/Log.hpp"
#include "platform/audio/Audio.hpp"
#include "player/PlayerHealth.hpp"
#include "tests/support/NameReader.hpp"
#include "tests/support/Recorder.hpp"

namespace musicui {
inline const std::string kMenuTheme = "audio/menuTheme.ogg";
inline const std::string kLevel4Song = "audio/gatewayToTheTruth.ogg";

using support::NameReader;

using support::setField;

/// A speech bubble: one object with a text renderer.
class BubbleTemplate final : public Template {
  public:
    SceneObject* instantiate(World& world, Vec3 position, float rotation,
                             SceneObject* parent = nullptr) const override {
        World::Construction batch(world);
        SceneObject& bubble = world.createObject("Bubble", parent);
        bubble.setPosition(position);
        bubble.setRotation(rotation);
        bubble.addPart<TextRenderer>();
        return &bubble;
    }
    [[nodiscard]] const std::string& name() const override { return name_; }

  private:
    std::string name_ = "Bubble";
};

inline Audio::Options audioOptions() {
    // Headless: no sound device, the music's state as with one.
    Audio::Options options;
    options.contentRoot = std::string(TOLVAREN_SOURCE_DIR) + "/content";
    options.headless = true;
    return options;
}

/// The music object: an audio source playing `clip`, a low-pass filter and a MusicManager.
inline MusicManager* addMusic(World& world, const std::string& tag,
                              const std::string& name = "Music") {
    World::Construction batch(world);
    SceneObject& music = world.createObject(name);
    music.setTag(tag);
    auto* source = music.addPart<AudioSource>();
    source->loop = true;
    source->setClip(kMenuTheme);
    source->playOnAwake = true;
    source->play();
    music.addPart<AudioLowPassFilter>();
    auto* manager = music.addScript<MusicManager>();
    manager->gatewayToTheTruth = {kLevel4Song};
    return manager;
}

/// A player whose death reloads `level`.
inline PlayerHealth* addPlayer(World& world, const std::string& level) {
    World::Construction batch(world);
    SceneObject& player = world.createObject("Player");
    player.setTag("Player");
    auto* health = player.addScript<PlayerHealth>();
    health->maxHealth = 100;
    health->currentLevel = level;
    // Far beyond any test: no slow drain.
    health->timeRegularDamage = 1000.0f;
    return health;
}

struct Stage {
    devlog::Capture log;
    World world;
    Input* input = &world.addModule(std::make_unique<Input>());
    Audio* audio = &world.addModule(std::make_unique<Audio>(audioOptions()));
    /// What each level scene adds besides its player (a tagged manager, a button ...).
    std::map<std::string, std::function<void(World&)>> extras;

    Stage() {
        devlog::setStderr(false);
        addScene("MainMenu", "");
        addScene("Level 1", "Level 1");
        addScene("Level 4", "Level 4");
        addScene("Level 5", "Level 5");
        addScene("No Player", "");
    }
    ~Stage() { devlog::setStderr(true); }

    void frames(int count = 1) { frame(world, count); }
    /// Runs frames until `s` seconds of game time have passed at the present time scale.
    void gameSeconds(float s) { frames(static_cast<int>(s / world.timeScale() * 60.0f + 0.5f)); }
    void load(const std::string& scene) {
        ASSERT_TRUE(world.loadScene(scene));
        frames();
    }
    void pressKey(const std::string& key) {
        input->inject(InputEvent::key(key, true));
        frames();
        input->inject(InputEvent::key(key, false));
    }
    [[nodiscard]] PlayerHealth* player() const {
        SceneObject* p = world.find("Player");
        return p != nullptr ? p->getScript<PlayerHealth>() : nullptr;
    }
    static void kill(PlayerHealth& health) { health.takeDamage(1000, false, {}, false); }

  private:
    /// `level` names the level a player reloads; empty for a scene without a player.
    void addScene(const std::string& name, const std::string& level) {
        world.scenes().add(name, [this, name, level](World& w) {
            if (!level.empty()) addPlayer(w, level);
            if (auto it = extras.find(name); it != extras.end()) it->second(w);
        });
    }
};

inline AudioSource* sourceOf(const MusicManager& manager) {
    return manager.object().getPart<AudioSource>();
}
inline AudioLowPassFilter* filterOf(const MusicManager& manager) {
    return manager.object().getPart<AudioLowPassFilter>();
}
}  // namespace musicui
