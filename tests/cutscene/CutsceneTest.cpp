/*
 * Tests cutscenes from JSON text to effects on the scene. A timeline is parsed into tracks of
 * timed keys, and a player part on a scene object advances through it in game time, acting on
 * objects found by name. The fixture gathers the player's notifications and animation keys in one
 * journal, so their order can be compared; other effects are read straight from the objects. The
 * later tests feed faulty data to the timeline reader and the part readers and check that the
 * first message names the place and the problem.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/Log.hpp"
#include "platform/PartReaders.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/cutscene/CutscenePlayer.hpp"
#include "platform/cutscene/InteractionPartReaders.hpp"
#include "platform/ui/Widgets.hpp"
#include "tests/support/Recorder.hpp"

using nlohmann::json;
using Entries = std::vector<std::string>;

namespace {
// Parses text that is expected to be valid. EXPECT is used because ASSERT returns without a value
// and so cannot stand in a function that returns one; on a fault the caller still gets a timeline,
// but the test is marked as failed.
std::shared_ptr<const CutsceneTimeline> timelineOf(const std::string& text) {
    auto t = std::make_shared<CutsceneTimeline>();
    std::vector<std::string> faults;
    EXPECT_TRUE(readCutsceneTimeline(json::parse(text), *t,
                                     [&](const std::string& m) { faults.push_back(m); }));
    EXPECT_EQ(faults, Entries{});
    return t;
}

// A gate opens at 0.5 s, the manager is pinged at 1 s, the camera slides over the first second,
// a bubble speaks at 0.25 s; 2 s in all.
constexpr const char* kIntro = R"({
  "duration": 2,
  "tracks": [
    {"calls": "Manager", "keys": [{"time": 1, "method": "Ping", "script": "Recorder"}]},
    {"activation": "Gate", "keys": [{"time": 0.5, "active": false}]},
    {"transform": "Camera", "keys": [{"time": 0, "position": [0, 0]}, {"time": 1, "position": [10, 4]}]},
    {"dialog": "Bubble", "keys": [{"time": 0.25, "text": "Over here"}]},
    {"animation": "Manager", "keys": [{"time": 0, "trigger": "Wave"}]},
    {"audio": "Manager", "keys": [{"time": 0, "play": true}]}
  ]})";

class Cutscene : public ::testing::Test {
  protected:
    void SetUp() override {
        devlog::setStderr(false);
        // The bridge stands in for a real animator: it journals the object's name and the key's
        // parameter, then returns true. The Wave trigger on Manager becomes "anim Manager Wave".
        world.addModule(std::make_unique<Cutscenes>())
            .setAnimatorBridge([this](SceneObject& o, const CutsceneKey& k) {
                journal.add("anim " + o.name() + " " + k.parameter);
                return true;
            });
        SceneObject& manager = world.createObject("Manager");
        recorder = addRecorder(manager, journal, "m");
        // Without this, the recorder's own frame entries would mix with the player's and break the
        // exact comparisons of the journal.
        recorder->journal = nullptr;  // only its pings count here
        journal.clear();
        music = manager.addPart<AudioSource>();
        music->setClip("audio/theme.ogg");
        gate = &world.createObject("Gate");
        camera = &world.createObject("Camera");
        bubble = world.createObject("Bubble").addPart<UiText>();
        cinematic = &world.createObject("Cinematic");
        // Switched off before the player is added, so that nothing plays until a test activates
        // the object.
        cinematic->setActive(false);
        player = cinematic->addPart<CutscenePlayer>();
        player->timeline = timelineOf(kIntro);
        // Each of the three notifications writes its own name to the journal, which turns the
        // player's state changes into comparable entries.
        for (const auto& [n, name] :
             {std::pair{&player->played, "played"}, std::pair{&player->stopped, "stopped"},
              std::pair{&player->paused, "paused"}})
            n->add([this, name = std::string(name)](CutscenePlayer*, const NoArgs&) {
                journal.add(name);
            });
    }
    void TearDown() override { devlog::setStderr(true); }

    /// Frames of 1/60 s until `seconds` of game time have passed.
    void runFor(float seconds) { frame(world, static_cast<int>(std::lround(seconds * 60.0f))); }

    // Must stay above the world: members are destroyed in reverse order, and handlers that run
    // while the world goes down still write here.
    Journal journal;
    World world;
    // The pointers from here on are borrowed: the world owns the objects and their parts, so none
    // of them is deleted by the fixture.
    Recorder* recorder = nullptr;
    AudioSource* music = nullptr;
    SceneObject* gate = nullptr;
    SceneObject* camera = nullptr;
    UiText* bubble = nullptr;
    SceneObject* cinematic = nullptr;
    CutscenePlayer* player = nullptr;
};
}  // namespace

TEST_F(Cutscene, PlaysWhenItsObjectBecomesActiveAndFiresKeysAtTheirTimes) {
    // Time spent inactive must not count: the cutscene still starts from 0 when it is activated
    // later.
    runFor(0.5f);
    EXPECT_EQ(player->state(), CutsceneState::Stopped);
    journal.clear();
    cinematic->setActive(true);
    // Activation raises played before setActive returns, while the keys at time 0 wait for the
    // next frame.
    EXPECT_EQ(journal.entries, Entries{"played"});
    frame(world);  // the start: keys at time 0
    EXPECT_EQ(journal.entries, (Entries{"played", "anim Manager Wave"}));
    EXPECT_TRUE(music->isPlaying());
    runFor(0.2f);
    // About 0.2 s in, just short of the dialog key at 0.25 s; the next 0.1 s passes it.
    EXPECT_EQ(bubble->text, "");
    runFor(0.1f);
    EXPECT_EQ(bubble->text, "Over here");
    EXPECT_TRUE(gate->activeSelf());
    runFor(0.25f);
    // The key at 0.5 s carries active false, so reaching it switches the Gate object off.
    EXPECT_FALSE(gate->activeSelf());
    // The start frame stands at time 0, so the cutscene is now at 0.2 + 0.1 + 0.25 = 0.55 s.
    // Between x 0 at 0 s and x 10 at 1 s that gives 5.5, and the tolerance allows a little over
    // one frame of drift.
    EXPECT_NEAR(camera->localPosition().x, 5.5f, 0.2f);  // halfway there, interpolated
    EXPECT_EQ(recorder->pings, 0);
    runFor(0.5f);
    EXPECT_EQ(recorder->pings, 1);
    // Past its last key the track rests exactly on that key's value, so no tolerance is needed.
    EXPECT_EQ(camera->localPosition(), (Vec3{10, 4, 0}));
    runFor(1.0f);
    EXPECT_EQ(player->state(), CutsceneState::Stopped);
    EXPECT_EQ(journal.entries.back(), "stopped");
    // Still one ping: a key fires once when it is passed, not again while time runs on or when the
    // cutscene ends.
    EXPECT_EQ(recorder->pings, 1);
}

TEST_F(Cutscene, PausingHoldsTheTimeAndResumingGoesOn) {
    cinematic->setActive(true);
    runFor(0.4f);
    player->pause();
    const float heldAt = player->time();
    // Long enough to pass the gate key at 0.5 s had the time not been held at about 0.4 s.
    runFor(1.0f);
    EXPECT_EQ(player->time(), heldAt);
    EXPECT_TRUE(gate->activeSelf());
    player->resume();
    // Goes on from the held time to nearly 0.6 s, which passes the gate key. Had it restarted from
    // 0, the gate would still be active.
    runFor(0.2f);
    EXPECT_FALSE(gate->activeSelf());
    player->stop();
    // The second stop finds nothing playing and must not raise another notification; the journal
    // below holds a single stopped. Resuming, by contrast, raises played again.
    player->stop();
    EXPECT_EQ(journal.entries,
              (Entries{"played", "anim Manager Wave", "paused", "played", "stopped"}));
}

TEST_F(Cutscene, DeactivatingItsObjectStopsIt) {
    cinematic->setActive(true);
    runFor(0.3f);
    cinematic->setActive(false);
    EXPECT_EQ(journal.entries.back(), "stopped");
    // Would carry the time from 0.3 s past the ping at 1 s if the player were still running.
    runFor(1.5f);
    EXPECT_EQ(recorder->pings, 0);
}

TEST_F(Cutscene, GameTimeDrivesIt) {
    world.setTimeScale(0.0f);
    cinematic->setActive(true);
    // Three seconds of frames at scale 0 leave the time at exactly 0, even though the cutscene has
    // been started.
    runFor(3.0f);
    EXPECT_EQ(player->time(), 0.0f);
    EXPECT_TRUE(gate->activeSelf());
    world.setTimeScale(2.0f);
    // 30 frames at scale 2 make 1 s of game time, just enough to reach the ping key.
    runFor(0.5f);
    EXPECT_EQ(recorder->pings, 1);
}

TEST_F(Cutscene, OneCreatedActiveStartsOnTheNextFrameSoCreationStepsCanListen) {
    SceneObject& opening = world.createObject("Opening");
    auto* p = opening.addPart<CutscenePlayer>();
    p->timeline = timelineOf(R"({"duration": 0.1, "tracks": []})");
    // The object is already active when the player is added, yet playback waits for a frame. That
    // gap lets the handler below be attached in time to hear played.
    EXPECT_EQ(p->state(), CutsceneState::Stopped);
    p->played.add([&](CutscenePlayer*, const NoArgs&) { journal.add("opening played"); });
    journal.clear();
    frame(world);
    EXPECT_EQ(journal.entries, Entries{"opening played"});
    // The timeline lasts 0.1 s, about six frames, so it is still running after one.
    EXPECT_EQ(p->state(), CutsceneState::Playing);
}

TEST(CutsceneTimelineFaults, NameWhereAndWhat) {
    // Pairs a faulty text with a part of the message it must cause. Paths such as
    // tracks[0].keys[0].time count from zero. The bare kindOf<Recorder>() call ahead of the loop
    // is there for its side effect: the texts refer to Recorder by name, and the complaint about
    // its method Nope can arise only once that kind is known.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"({"tracks": []})", "duration"},
        {R"({"duration": -1, "tracks": []})", "duration"},
        {R"({"duration": 1, "tracks": [], "speed": 2})", "speed: unknown field"},
        {R"({"duration": 1, "tracks": [{"keys": []}]})", "tracks[0]: needs exactly one track kind"},
        {R"({"duration": 1, "tracks": [{"activation": "A", "keys": [{"time": 2, "active": true}]}]})",
         "tracks[0].keys[0].time: outside the cutscene"},
        {R"({"duration": 1, "tracks": [{"activation": "A", "keys": [{"time": 0.5}]}]})",
         "tracks[0].keys[0].active: missing"},
        {R"({"duration": 1, "tracks": [{"calls": "A", "keys": [{"time": 0, "method": "Nope", "script": "Recorder"}]}]})",
         "tracks[0].keys[0].method: \"Recorder\" has no method \"Nope\""},
        {R"({"duration": 1, "tracks": [{"calls": "A", "keys": [{"time": 0, "method": "Ping", "script": "Unheard"}]}]})",
         "unknown script kind \"Unheard\""},
        {R"({"duration": 1, "tracks": [{"animation": "A", "keys": [{"time": 0, "int": "Step", "value": 1.5}]}]})",
         "tracks[0].keys[0].value: not a whole number"},
        {R"({"duration": 1, "tracks": [{"transform": "A", "keys": [{"time": 0, "position": [1]}]}]})",
         "tracks[0].keys[0].position: not a vector"},
    };
    (void)kindOf<Recorder>();
    for (const auto& [text, expected] : cases) {
        CutsceneTimeline t;
        std::vector<std::string> faults;
        EXPECT_FALSE(readCutsceneTimeline(json::parse(text), t, [&](const std::string& m) {
            faults.push_back(m);
        })) << text;
        // ASSERT rather than EXPECT, because the next line calls front(), which is undefined on an
        // empty vector.
        ASSERT_FALSE(faults.empty()) << text;
        EXPECT_NE(faults.front().find(expected), std::string::npos) << faults.front();
    }
}

namespace {
// Minimal reader context that collects fault messages for inspection. Its lookups of objects,
// scripts and parts return null, so it suits data that does not refer to other things in a level.
class Faults : public FieldReader {
  public:
    std::vector<std::string> messages;
    void fault(const std::string& m) override { messages.push_back(m); }
    SceneObject* object(const json&) override { return nullptr; }
    Script* script(const json&, const ScriptKind&) override { return nullptr; }
    Part* part(const json&, const PartType&) override { return nullptr; }
    TemplateRef templ(const json&) override { return {}; }
    void eventList(const json&, EventList&) override {}
};
}  // namespace

TEST(InteractionParts, LevelDataBuildsThePartsAndReportsFaults) {
    devlog::setStderr(false);
    // Has to come before PartReaders::find below, which looks the readers up by key. The folder is
    // joined to the macro at compile time, so the macro must be a string literal.
    registerInteractionPartReaders(TOLVAREN_SOURCE_DIR "/tests/cutscene");
    World world;
    SceneObject& o = world.createObject("Music");
    // Each entry holds a part key, its JSON text and a piece of the expected fault; null means
    // that the text must be accepted. The entries share one object and run in order, the three
    // valid ones first.
    const std::vector<std::tuple<const char*, const char*, const char*>> cases = {
        {"audio", R"({"clip": "audio/a.ogg", "loop": true, "volume": 0.5})", nullptr},
        {"lowPass", R"({"enabled": false, "cutoff": 800})", nullptr},
        {"cutscene", R"({"timeline": {"duration": 1, "tracks": []}, "wrap": "hold"})", nullptr},
        {"audio", R"({"clip": "../secret.ogg"})", "clip: "},
        {"audio", R"({"volume": 2})", "volume: out of range"},
        {"audio", R"({"clip": "a.ogg", "pitch": 2})", "pitch: unknown key"},
        {"lowPass", R"({"cutoff": -5})", "cutoff: not positive"},
        {"cutscene", R"({"wrap": "none"})", "timeline: missing"},
        {"cutscene", R"({"timeline": "missing.json"})", "timeline: cannot read \"missing.json\""},
        {"cutscene", R"({"timeline": {"duration": 0}})", "timeline: duration"},
        {"cutscene", R"({"timeline": {"duration": 1, "tracks": []}, "wrap": "bounce"})",
         "wrap: \"bounce\""},
    };
    for (const auto& [key, text, expected] : cases) {
        // New for each entry, so front() below is the first fault of this text and not one left
        // from an earlier entry.
        Faults faults;
        const PartReader* reader = PartReaders::find(key);
        // Ends the test on an unknown key, since the reader is dereferenced next.
        ASSERT_NE(reader, nullptr) << key;
        (*reader)(o, json::parse(text), faults);
        if (expected == nullptr) {
            // The streamed message is evaluated only when the check fails, that is, when there is
            // at least one fault, so front() is not called on an empty vector.
            EXPECT_TRUE(faults.messages.empty()) << text << ": " << faults.messages.front();
        } else {
            ASSERT_FALSE(faults.messages.empty()) << text;
            EXPECT_NE(faults.messages.front().find(expected), std::string::npos)
                << faults.messages.front();
        }
    }
    // The values are those of the three accepted texts. The later entries with another clip,
    // volume 2, cutoff -5 or wrap "bounce" must not have altered what is found here.
    const AudioSource* source = o.getPart<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip(), "audio/a.ogg");
    EXPECT_TRUE(source->loop);
    EXPECT_EQ(source->volume(), 0.5f);
    ASSERT_NE(o.getPart<AudioLowPassFilter>(), nullptr);
    EXPECT_FALSE(o.getPart<AudioLowPassFilter>()->enabled());
    EXPECT_EQ(o.getPart<AudioLowPassFilter>()->cutoffFrequency(), 800.0f);
    ASSERT_NE(o.getPart<CutscenePlayer>(), nullptr);
    EXPECT_EQ(o.getPart<CutscenePlayer>()->wrap, CutsceneWrap::Hold);
    devlog::setStderr(true);
}
