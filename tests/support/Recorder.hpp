#pragma once
// A script that writes each moment it receives into a shared journal, "label:moment", so tests
// can compare whole orders of events.

#include <functional>
#include <string>
#include <vector>

#include "platform/FieldCodec.hpp"
#include "platform/World.hpp"

struct Journal {
    std::vector<std::string> entries;
    void add(const std::string& e) { entries.push_back(e); }
    void clear() { entries.clear(); }
};

class Recorder : public Script {
  public:
    static constexpr std::string_view kindName = "Recorder";
    static void describe(KindBuilder<Recorder>& k) {
        k.field("label", &Recorder::label);
        k.method("Ping", &Recorder::Ping);
        k.method("Say", &Recorder::Say);
        k.method("Count", &Recorder::Count);
    }

    std::string label = "r";
    Journal* journal = nullptr;
    /// Optional extra behaviour run inside onFrame (after it is recorded).
    std::function<void(Recorder&)> frameAction;
    std::function<void(Recorder&)> createAction;
    std::function<void(Recorder&)> disableAction;
    int pings = 0;
    /// Physics steps are only journalled when asked, to keep frame-order journals readable.
    bool recordSteps = false;

    void onCreate() override {
        note("create");
        if (createAction) createAction(*this);
    }
    void onFirstFrame() override { note("first"); }
    void onEnable() override { note("enable"); }
    void onDisable() override {
        note("disable");
        if (disableAction) disableAction(*this);
    }
    void onFrame() override {
        note("frame");
        if (frameAction) frameAction(*this);
    }
    void onPhysicsStep() override {
        if (recordSteps) note("step");
    }

    void Ping() {
        ++pings;
        note("ping");
    }
    void Say(std::string text) { note("say " + text); }
    void Count(int n) { note("count " + std::to_string(n)); }

  private:
    void note(const std::string& moment) {
        if (journal != nullptr) journal->add(label + ":" + moment);
    }
};

/// One headless frame of exactly 1/60 s.
inline void frame(World& world, int count = 1) {
    for (int i = 0; i < count; ++i) world.runFrame(1.0f / 60.0f);
}

/// Adds a Recorder inside its own construction batch, wired to the journal before any moment.
inline Recorder* addRecorder(SceneObject& object, Journal& journal, const std::string& label,
                             bool enabled = true) {
    World::Construction batch(object.world());
    auto* r = object.addScript<Recorder>(enabled);
    r->journal = &journal;
    r->label = label;
    return r;
}
