/*
 * Runs DialogSystem in a small scene and checks it from the outside, by looking for an object
 * named "Bubble" and by counting the pings of a listener. The Conversation fixture builds the
 * speaker, the listener and the script in one construction batch, and a test that needs other
 * values passes a lambda that runs at the end of that batch. The tests then run frames, because
 * the bubble comes with the first frame on which the script is enabled, and after that let game
 * time pass or close the bubble by hand. The close events are wired to the listener's Ping, so its
 * count tells how often they fired.
 */
#include <gtest/gtest.h>

#include "tests/musicui/Stage.hpp"

using namespace musicui;

namespace {
const Vec3 kSpeakerAt{4.0f, 1.5f, 0.0f};

struct Conversation : Stage {
    SceneObject* speaker = nullptr;
    Recorder* listener = nullptr;
    DialogSystem* dialog = nullptr;

    /// `configure` runs inside the construction batch, before any creation step.
    explicit Conversation(const std::function<void(Conversation&)>& configure = {},
                          bool enabled = true) {
        // The batch stays open until the constructor returns, so fields set after addScript are
        // still in place before the script's creation steps.
        World::Construction batch(world);
        speaker = &world.createObject("Chief");
        speaker->setPosition(kSpeakerAt);
        listener = world.createObject("Gate").addScript<Recorder>();
        dialog = world.createObject("Chief Says").addScript<DialogSystem>(enabled);
        dialog->dialogBuble = std::make_shared<BubbleTemplate>();
        // References are given by object name: "Chief" here and "Gate" in Onend must match the
        // names passed to createObject above.
        setField(*dialog, "target", "Chief");
        dialog->Text1 = "You again.";
        dialog->Text2 = "Leave the drums";
        dialog->Text3 = "to us.";
        dialog->time = 2.0f;
        dialog->color = {0.2f, 0.1f, 0.0f, 1.0f};
        dialog->xOffset = 0.5f;
        setField(*dialog, "Onend",
                 nlohmann::json::array(
                     {{{"target", "Gate"}, {"script", "Recorder"}, {"method", "Ping"}}}));
        if (configure) configure(*this);
    }
    // Searches the world on each call, so null means that no bubble exists now. Do not keep the
    // pointer over frames in which the bubble may close.
    [[nodiscard]] SceneObject* bubble() const { return world.find("Bubble"); }
};
}  // namespace

// ---- main paths ------------------------------------------------------------------------------

TEST(DialogSystem, TheFirstFrameShowsTheLinesOverTheSpeakerInTheirColour) {
    Conversation talk;
    talk.frames();
    SceneObject* bubble = talk.bubble();
    ASSERT_NE(bubble, nullptr);
    EXPECT_FLOAT_EQ(bubble->position().x, kSpeakerAt.x + 0.5f);
    // 1.5 + 2.0 = 3.5. The fixture sets only a sideways offset (4.0 + 0.5 = 4.5 on x), so the rise
    // of 2.0 is the script's own.
    EXPECT_FLOAT_EQ(bubble->position().y, kSpeakerAt.y + 2.0f);
    EXPECT_FLOAT_EQ(bubble->position().z, 0.0f);
    EXPECT_FLOAT_EQ(bubble->rotation(), 0.0f);
    auto* text = bubble->getPart<TextRenderer>();
    EXPECT_EQ(text->text, "You again.\nLeave the drums\nto us.");
    EXPECT_FLOAT_EQ(text->color.r, 0.2f);
    EXPECT_FLOAT_EQ(text->color.g, 0.1f);
    EXPECT_FLOAT_EQ(text->color.a, 1.0f);
    EXPECT_EQ(talk.dialog->bubbleText(), text);
}

TEST(DialogSystem, AfterItsTimeTheBubbleGoesAndTheEventsFireOnce) {
    Conversation talk;
    talk.frames();
    // The fixture sets 2 s: 1.9 s stops just short of that, and 0.2 s more makes 2.1 s, just past
    // it.
    talk.gameSeconds(1.9f);
    EXPECT_NE(talk.bubble(), nullptr);
    EXPECT_EQ(talk.listener->pings, 0);
    talk.gameSeconds(0.2f);
    EXPECT_EQ(talk.bubble(), nullptr);
    EXPECT_EQ(talk.listener->pings, 1);
    talk.gameSeconds(5.0f);
    EXPECT_EQ(talk.listener->pings, 1);
}

// An empty field is an empty line, never a dropped one.
struct LinesCase {
    const char* name;
    const char* line1;
    const char* line2;
    const char* line3;
    // The expected text. It holds two line breaks in each case, however many of the fields are
    // empty.
    const char* shown;
};

class DialogLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(DialogLines, JoinsTheThreeFieldsWithLineBreaks) {
    // GetParam is a static member of the test class, so the lambda can call it without capturing
    // anything.
    Conversation talk([](Conversation& c) {
        c.dialog->Text1 = GetParam().line1;
        c.dialog->Text2 = GetParam().line2;
        c.dialog->Text3 = GetParam().line3;
    });
    talk.frames();
    ASSERT_NE(talk.bubble(), nullptr);
    EXPECT_EQ(talk.bubble()->getPart<TextRenderer>()->text, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Lines, DialogLines,
                         ::testing::Values(LinesCase{"OneLine", "Run!", "", "", "Run!\n\n"},
                                           LinesCase{"MiddleOnly", "", "Hush", "", "\nHush\n"},
                                           LinesCase{"None", "", "", "", "\n\n"},
                                           LinesCase{"All", "a", "b", "c", "a\nb\nc"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- edge cases ------------------------------------------------------------------------------

TEST(DialogSystem, ClosedEarlyItFiresOnceAndThePendingCloseFindsNothing) {
    Conversation talk;
    talk.frames();
    talk.dialog->CloseBubble();
    // No frame has run since the close, so the events fire within the call itself and do not wait
    // for the bubble's object to leave the world.
    EXPECT_EQ(talk.listener->pings, 1);
    EXPECT_EQ(talk.dialog->bubbleText(), nullptr);
    talk.frames();
    EXPECT_EQ(talk.bubble(), nullptr);
    // 3 s goes past the 2 s at which the close set up with the bubble comes due, and the count
    // must not rise again.
    talk.gameSeconds(3.0f);
    EXPECT_EQ(talk.listener->pings, 1);
}

TEST(DialogSystem, TwoClosesInOneFrameFireTheEventsOnce) {
    Conversation talk;
    talk.frames();
    ASSERT_TRUE(talk.dialog->callMethod("CloseBubble"));
    // No frame runs between the two calls, so the second cannot rely on the bubble's object being
    // gone. The script must already have let go of it in the first.
    ASSERT_TRUE(talk.dialog->callMethod("CloseBubble"));
    EXPECT_EQ(talk.listener->pings, 1);
}

TEST(DialogSystem, WithTimeZeroTheBubbleGoesAtTheFirstRunOfDelayedCalls) {
    Conversation talk([](Conversation& c) { c.dialog->time = 0.0f; });
    talk.frames();
    // Showing and closing both fall within the one frames() call, so the bubble itself is never
    // seen here. The ping is the proof that there was one, since without a bubble no event fires.
    EXPECT_EQ(talk.listener->pings, 1);
    EXPECT_EQ(talk.bubble(), nullptr);
}

TEST(DialogSystem, TheBubbleStaysWhereTheSpeakerStarted) {
    Conversation talk;
    talk.frames();
    talk.speaker->setPosition({-10.0f, 0.0f, 0.0f});
    talk.frames(10);
    ASSERT_NE(talk.bubble(), nullptr);
    EXPECT_FLOAT_EQ(talk.bubble()->position().x, kSpeakerAt.x + 0.5f);
    EXPECT_FLOAT_EQ(talk.bubble()->position().y, kSpeakerAt.y + 2.0f);
}

TEST(DialogSystem, AScriptThatStartsOffSpeaksOnTheFrameItIsSwitchedOn) {
    // The empty braces stand for no configure function, which the constructor tests for before
    // calling it.
    Conversation talk({}, /*enabled=*/false);
    talk.frames(5);
    EXPECT_EQ(talk.bubble(), nullptr);
    talk.dialog->setEnabled(true);
    talk.frames();
    EXPECT_NE(talk.bubble(), nullptr);
}

TEST(DialogSystem, OneBubblePerScriptWhateverItsSwitching) {
    Conversation talk;
    talk.frames();
    talk.dialog->setEnabled(false);
    talk.dialog->setEnabled(true);
    talk.frames();
    int bubbles = 0;
    // find returns a single object and would hide a second bubble, so the whole world is counted
    // by name.
    for (SceneObject* o : talk.world.allObjects()) bubbles += o->name() == "Bubble" ? 1 : 0;
    EXPECT_EQ(bubbles, 1);
}

TEST(DialogSystem, TheTimeIsGameTime) {
    Conversation talk;
    talk.frames();
    talk.world.setTimeScale(0.0f);
    // At time scale 0 these 300 frames add no game time, so the full 2 s are still to run when the
    // scale goes back to 1.
    talk.frames(300);
    EXPECT_NE(talk.bubble(), nullptr);
    talk.world.setTimeScale(1.0f);
    talk.gameSeconds(2.1f);
    EXPECT_EQ(talk.bubble(), nullptr);
}

// Without a bubble template or a speaker nothing is shown, and so nothing closes.
class DialogMissing : public ::testing::TestWithParam<const char*> {};

TEST_P(DialogMissing, ShowsNothingAndFiresNothing) {
    // Held as a std::string so that the comparisons below are of text and not of pointers.
    const std::string missing = GetParam();
    Conversation talk([missing](Conversation& c) {
        if (missing == "template") c.dialog->dialogBuble = nullptr;
        if (missing == "speaker") c.dialog->target = Handle<SceneObject>();
    });
    talk.gameSeconds(3.0f);
    EXPECT_EQ(talk.bubble(), nullptr);
    EXPECT_EQ(talk.listener->pings, 0);
    // Closing by hand must be harmless too: with no bubble shown, it fires nothing.
    talk.dialog->CloseBubble();
    EXPECT_EQ(talk.listener->pings, 0);
}

INSTANTIATE_TEST_SUITE_P(References, DialogMissing, ::testing::Values("template", "speaker"));

TEST(DialogSystem, ASpeakerGoneBeforeTheFirstFrameShowsNothing) {
    Conversation talk({}, /*enabled=*/false);
    // The script is still off here, so by the time it first looks for its speaker, the target
    // handle refers to an object that was destroyed.
    talk.world.destroy(*talk.speaker);
    talk.frames();
    talk.dialog->setEnabled(true);
    talk.frames();
    EXPECT_EQ(talk.bubble(), nullptr);
}

TEST(DialogSystem, ABubbleDestroyedByOthersClosesWithoutItsEvents) {
    Conversation talk;
    talk.frames();
    talk.world.destroy(*talk.bubble());
    // The 2 s close comes due in this span but finds no bubble, and the events hang on closing
    // one, so they are lost and not merely late.
    talk.gameSeconds(3.0f);
    EXPECT_EQ(talk.listener->pings, 0);
}
