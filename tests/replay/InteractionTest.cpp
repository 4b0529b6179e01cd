/*
 * Checks what installInteraction puts into a World: a second call hands back the modules of the
 * first, and a cutscene dialog key sets the text of the object it names. Both tests quiet the log
 * on stderr first and turn it back on last.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/Log.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/cutscene/CutscenePlayer.hpp"
#include "platform/render/RenderParts.hpp"
#include "platform/replay/Interaction.hpp"
#include "tests/support/Recorder.hpp"

TEST(Interaction, InstallingTwiceKeepsOneOfEachModule) {
    devlog::setStderr(false);
    World world;
    Interaction first = installInteraction(world, {true, "content", {}});
    Interaction second = installInteraction(world, {true, "content", {}});
    // Addresses are compared, so an equal but separate module would fail.
    EXPECT_EQ(&first.input, &second.input);
    EXPECT_EQ(&first.audio, &second.audio);
    EXPECT_EQ(&first.cutscenes, &second.cutscenes);
    devlog::setStderr(true);
}

TEST(Interaction, DialogKeysReachATextRenderer) {
    devlog::setStderr(false);
    World world;
    installInteraction(world, {true, "content", {}});
    auto* bubble = world.createObject("Bubble").addPart<TextRenderer>();
    SceneObject& cinematic = world.createObject("Cinematic");
    // The object stays inactive until its timeline is assigned, so the player is not activated
    // without one.
    cinematic.setActive(false);
    auto* player = cinematic.addPart<CutscenePlayer>();
    auto timeline = std::make_shared<CutsceneTimeline>();
    ASSERT_TRUE(readCutsceneTimeline(
        nlohmann::json::parse(
            R"({"duration": 1, "tracks": [{"dialog": "Bubble", "keys": [{"time": 0.1, "text": "Run!"}]}]})"),
        *timeline, [](const std::string& m) { ADD_FAILURE() << m; }));
    player->timeline = timeline;
    cinematic.setActive(true);
    // The key sits at 0.1 s, so these ten frames must reach past that.
    frame(world, 10);
    EXPECT_EQ(bubble->text, "Run!");
    devlog::setStderr(true);
}
