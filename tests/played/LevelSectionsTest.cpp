// The shipped chain cut into sections: every scene is reached from the menu, each section's
// death reloads that section, and what the game ties to the names "Level 3", "Level 4" and
// "Level 5" happens in the scene of exactly that name and carries on as it should after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <set>

#include "audio_ui/MusicManager.hpp"
#include "level/ChangeLevelOnEnter.hpp"
#include "level/ChangeScene.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/Widgets.hpp"
#include "player/OpenDrums.hpp"
#include "player/PlayerController.hpp"
#include "player/PlayerHealth.hpp"
#include "tests/support/ShippedLevel.hpp"
#include "tests/support/SongsPlaying.hpp"

namespace {
// The developers' own rooms, outside the chain.
const std::set<std::string> kOutsideTheChain = {"Sandbox", "Trial"};
const char* const kLevels[] = {"Level 1", "Level 2", "Level 3", "Level 4", "Level 5"};

/// "Level 2 · the escarpment" -> "Level 2"; a level's first section and the menu are their own.
std::string levelOf(const std::string& scene) {
    return scene.substr(0, scene.find(" \xC2\xB7 "));
}

/// The scenes a loaded scene can lead to: its exits, drums, scene buttons and chapter buttons.
std::set<std::string> exitsOf(World& world) {
    std::set<std::string> out;
    for (SceneObject* o : world.allObjects()) {
        if (const auto* exit = o->getScript<ChangeLevelOnEnter>()) out.insert(exit->levelName);
        if (const auto* drums = o->getScript<OpenDrums>())
            if (!drums->changeToLevel.empty()) out.insert(drums->changeToLevel);
        if (const auto* change = o->getScript<ChangeScene>()) out.insert(change->sceneName);
        std::vector<UiButton*> buttons;
        o->getParts(buttons);
        for (const UiButton* b : buttons)
            for (const EventCall& call : b->onClick.calls())
                if (call.method == "LoadScene")
                    if (const auto* name = std::get_if<std::string>(&call.arg)) out.insert(*name);
    }
    out.erase("");
    return out;
}

std::vector<std::string> scenesOfLevel(World& world, const std::string& level) {
    std::vector<std::string> out;
    for (const std::string& name : world.scenes().names())
        if (levelOf(name) == level) out.push_back(name);
    return out;
}

std::string musicClip(World& world) {
    for (SceneObject* o : world.allObjects())
        if (o->getScript<MusicManager>() != nullptr && o->getPart<AudioSource>() != nullptr &&
            o->getPart<AudioSource>()->isPlaying())
            return o->getPart<AudioSource>()->clip();
    return "";
}
}  // namespace

TEST(LevelSections, EverySceneIsReachedFromTheMenuAndEachSectionsDeathReloadsIt) {
    support::ShippedLevel game("MainMenu");
    World& world = game.world();
    std::map<std::string, std::set<std::string>> exits;
    for (const std::string& name : world.scenes().names()) {
        if (kOutsideTheChain.contains(name)) continue;
        SCOPED_TRACE(name);
        ASSERT_TRUE(world.loadSceneNow(name));
        exits[name] = exitsOf(world);
        if (name == "MainMenu") continue;
        SceneObject* player = world.find("Player");
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->getScript<PlayerHealth>()->currentLevel, name);
        EXPECT_EQ(player->getScript<PlayerController>()->currentLevel, name);
    }
    std::set<std::string> reached{"MainMenu"};
    std::deque<std::string> next{"MainMenu"};
    for (; !next.empty(); next.pop_front())
        for (const std::string& to : exits[next.front()]) {
            EXPECT_TRUE(world.scenes().contains(to)) << next.front() << " leads to " << to;
            if (reached.insert(to).second) next.push_back(to);
        }
    for (const auto& [name, leadsTo] : exits) EXPECT_TRUE(reached.contains(name)) << name;
    for (const char* level : kLevels)
        EXPECT_GE(scenesOfLevel(world, level).size(), 2u) << level << " is cut into sections";
}

TEST(LevelSections, OnlyTheFirstSectionOfLevel3OpensOnANote) {
    for (const std::string& scene :
         scenesOfLevel(support::ShippedLevel("MainMenu").world(), "Level 3")) {
        SCOPED_TRACE(scene);
        support::ShippedLevel game(scene);
        auto& controller = game.script<PlayerController>("Player");
        game.seconds(controller.timeBeforeStarting + 0.5f);
        EXPECT_EQ(game.script<OpenDrums>("Player").isNoteOpened(), scene == "Level 3");
    }
}

TEST(LevelSections, Level4sSongPlaysOnThroughItsLaterSectionsAndLevel5sThroughItsOwn) {
    struct Case {
        const char* level;
        const char* song;
    };
    const Case cases[] = {{"Level 4", "audio/gatewayToTheTruth.ogg"},
                          {"Level 5", "audio/wolfTheme.ogg"}};
    for (const Case& c : cases) {
        support::ShippedLevel game("MainMenu");
        game.seconds(1.0f);
        for (const std::string& scene : scenesOfLevel(game.world(), c.level)) {
            SCOPED_TRACE(scene);
            ASSERT_TRUE(game.world().loadSceneNow(scene));
            game.seconds(1.0f);
            EXPECT_EQ(musicClip(game.world()), c.song);
            EXPECT_EQ(support::songsPlaying(game.world()), 1);
        }
    }
}
