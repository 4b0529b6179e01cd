// The ready-made objects of content/templates, built by the real loader and played.
#include <gtest/gtest.h>

#include "audio_ui/AudioUiKinds.hpp"
#include "platform/cutscene/InteractionPartReaders.hpp"
#include "platform/level/TemplateLibrary.hpp"
#include "platform/render/RenderPartReaders.hpp"
#include "tests/musicui/Stage.hpp"

using namespace musicui;

namespace {
// A Stage that reads templates from the content folder. The library member is constructed before
// the constructor body registers the kinds and part readers, so look templates up only once the
// whole fixture exists, as find and place do.
struct Shipped : Stage {
    TemplateLibrary library{std::string(TOLVAREN_SOURCE_DIR) + "/content/templates", nullptr};

    Shipped() {
        registerAudioUiKinds();
        registerRenderPartReaders();
        registerInteractionPartReaders(std::string(TOLVAREN_SOURCE_DIR) + "/content");
    }
    TemplateRef find(const std::string& name) {
        // The failure message below is evaluated only when the check fails, so front() is not
        // called on an empty list.
        FaultList faults;
        TemplateLibrary::Lookup lookup = library.find(name, faults);
        EXPECT_TRUE(faults.empty()) << faults.front();
        EXPECT_EQ(lookup.status, TemplateLibrary::Status::Found) << name;
        return lookup.found;
    }
    SceneObject& place(const std::string& name) {
        TemplateRef found = find(name);
        // find only records a failure and can still return null, since gtest's ASSERT macros
        // cannot be used in a function that returns a value. Throwing ends the test before the
        // null is dereferenced.
        if (found == nullptr) throw std::runtime_error("no template " + name);
        return *found->instantiate(world, {}, 0.0f);
    }
};
}  // namespace

TEST(ShippedTemplates, TheSoundButtonsClickTurnsTheSoundOffAndShowsIt) {
    Shipped stage;
    SceneObject& button = stage.place("Mute");
    stage.frames();
    auto* icon = stage.world.find("Sound Icon")->getPart<UiImage>();
    EXPECT_EQ(icon->picture, "art/ui.json#5");
    // Invoked directly, with no frame before the checks: volume, picture and mute state must
    // change within the call itself.
    button.getPart<UiButton>()->onClick.invoke();
    EXPECT_FLOAT_EQ(stage.audio->masterVolume(), 0.0f);
    EXPECT_EQ(icon->picture, "art/ui.json#6");
    EXPECT_TRUE(button.getScript<Mute>()->getIsMuted());
}

TEST(ShippedTemplates, TheMusicManagerStartsWithTheSongPlayingUnmuffled) {
    Shipped stage;
    SceneObject& music = stage.place("MusicManager");
    stage.frames();
    EXPECT_EQ(music.getPart<AudioSource>()->clip(), kMenuTheme);
    EXPECT_TRUE(music.getPart<AudioSource>()->isPlaying());
    EXPECT_FALSE(music.getPart<AudioLowPassFilter>()->enabled());
    EXPECT_EQ(music.getScript<MusicManager>()->gatewayToTheTruth.path, kLevel4Song);
}

TEST(ShippedTemplates, TheSpeechBubbleCarriesTheLines) {
    Shipped stage;
    {
        World::Construction batch(stage.world);
        stage.world.createObject("Wolf").setPosition({3.0f, 1.0f, 0.0f});
        auto* dialog = stage.world.createObject("Wolf Says").addScript<DialogSystem>();
        // The dialog gets the template, not an object; the bubble found below appears during the
        // frame.
        dialog->dialogBuble = stage.find("DialogSystemBubble");
        setField(*dialog, "target", "Wolf");
        dialog->Text1 = "Enough.";
        dialog->time = 1.0f;
        dialog->color = {1, 1, 1, 1};
    }
    stage.frames();
    SceneObject* bubble = stage.world.find("Dialog Bubble");
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->getPart<TextRenderer>()->text, "Enough.\n\n");
    // Two metres above the wolf, who stands at y 1.
    EXPECT_FLOAT_EQ(bubble->position().y, 3.0f);
    // The line lasts 1 second; 1.1 seconds at normal speed come to 66 frames, enough to pass its
    // end.
    stage.gameSeconds(1.1f);
    EXPECT_EQ(stage.world.find("Dialog Bubble"), nullptr);
}
