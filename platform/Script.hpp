#pragma once
// Game logic attached to a scene object. The platform calls the moments below; a kind overrides
// the ones it needs. See World for when each moment runs.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Component.hpp"
#include "platform/Reflection.hpp"
#include "platform/TimedSequence.hpp"

class Collider;
struct Collision;

class Script : public Component {
  public:
    // ---- moments -------------------------------------------------------------------------
    /// Once, when the object is created with its scene or template, before any other moment;
    /// also on objects that start inactive. Every object of the batch exists by then.
    virtual void onCreate() {}
    /// Once in the script's life, on the first frame in which it is enabled on an active object,
    /// before its first per-frame or per-physics-step call.
    virtual void onFirstFrame() {}
    /// Inside the call that enables the script or activates its object.
    virtual void onEnable() {}
    /// Inside the call that disables the script or deactivates its object, and before removal.
    virtual void onDisable() {}
    /// Each frame, while enabled on an active object.
    virtual void onFrame() {}
    /// Each physics step, while enabled on an active object.
    virtual void onPhysicsStep() {}
    /// Trigger-area and collision calls reach the script whether it is enabled or not.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollision(const Collision& /*collision*/) {}

    // ---- state ---------------------------------------------------------------------------
    [[nodiscard]] bool enabled() const { return enabled_; }
    /// Enabling an enabled script (or disabling a disabled one) does nothing.
    void setEnabled(bool enabled);
    /// Enabled, on an object active in the scene, and past its creation step.
    [[nodiscard]] bool isActiveAndEnabled() const { return live_; }
    [[nodiscard]] const ScriptKind& kind() const { return *kind_; }

    // ---- waiting -------------------------------------------------------------------------
    /// Calls the named method (no argument) of this script after `delay` seconds of scaled time.
    /// An unknown method is logged, naming the kind and the method, and nothing is scheduled.
    void callAfter(std::string_view method, float delay);
    /// As callAfter, then every `interval` seconds. An interval of 0 s or less would call the
    /// method every frame forever; such a call is not scheduled and the log says so.
    void callRepeating(std::string_view method, float delay, float interval);
    /// Cancels this script's pending calls of `method` (all of them when empty).
    void cancelDelayedCalls(std::string_view method = {});
    [[nodiscard]] bool hasDelayedCall(std::string_view method = {}) const;

    /// Starts a sequence and runs it to its first wait. Refused (logged) on an inactive object.
    SequenceId startSequence(TimedSequence sequence);
    void stopSequence(SequenceId id);
    void stopAllSequences();

    /// Calls one of this kind's methods by name. Returns false (and logs) for an unknown name.
    bool callMethod(std::string_view method, const MethodArg& arg = {});

  private:
    friend class SceneObject;
    friend class World;
    /// Runs the enable or disable step when "enabled on an active, created object" changes.
    void refreshLive();

    const ScriptKind* kind_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;
    bool created_ = false;      // onCreate has run
    bool constructed_ = false;  // its batch has finished: enable steps may run
    bool started_ = false;      // onFirstFrame has run
    bool awaitingFirstFrame_ = false;
    std::uint64_t serial_ = 0;  // creation order: first-frame steps run in it
};
