#pragma once
// The sprite animation controller part: plays the states of an AnimatorController, switches
// between them on its parameters, and calls methods by name at clip times. The render module
// draws the pose it picks on the object's SpriteRenderer.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Component.hpp"
#include "platform/animation/AnimatorController.hpp"

class Animator : public Part {
  public:
    /// Content-relative path of the controller asset (level data); the animation module loads
    /// it before the first advance unless setController gave one.
    std::string controllerPath;
    /// Off freezes the pose: no time passes, no transition fires, no event is called.
    /// Parameters can still be written while off and take effect once it is on again.
    bool enabled = true;

    /// Uses `controller` from now on and enters its default state (time 0). Parameters keep
    /// values already written for names it declares; the rest start at their defaults.
    void setController(std::shared_ptr<const AnimatorController> controller);
    [[nodiscard]] const AnimatorController* controller() const { return controller_.get(); }

    /// Parameter writes and reads by name. A name the controller does not declare (or of
    /// another type) is logged once per animator and ignored; reads of it give 0 / false.
    /// A trigger stays set until a transition that tests it fires (which consumes it) or
    /// resetTrigger clears it.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    void setBool(std::string_view name, bool value);
    [[nodiscard]] bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    [[nodiscard]] float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    [[nodiscard]] int getInteger(std::string_view name) const;
    /// Enters the named state now, at time 0 (an unknown name is logged and ignored).
    void play(std::string_view state);

    /// Name of the current state; empty before a controller is set.
    [[nodiscard]] const std::string& currentState() const;
    /// Seconds of clip time spent in the current state (speed applied, not wrapped by loops).
    [[nodiscard]] float stateTime() const { return time_; }
    /// Plays of the current clip so far (1 = its end once).
    [[nodiscard]] float normalizedTime() const;
    /// The pose to draw: the current clip's sheet (empty when it has none) and sheet frame.
    [[nodiscard]] const std::string& poseSheet() const;
    [[nodiscard]] int poseFrame() const;

    /// Advances by `scaledDelta` game seconds: first at most one transition (any-state
    /// transitions first, then the current state's, in file order), then clip time, calling
    /// the object's methods (SceneObject::sendMessage) for every event whose time is crossed.
    /// Does nothing while disabled or without a controller. Called by the AnimationModule.
    void advance(float scaledDelta);

  private:
    struct Param {
        ParamType type = ParamType::Float;
        float value = 0.0f;
        bool declared = false;
    };
    void write(std::string_view name, ParamType type, float value);
    [[nodiscard]] float read(std::string_view name, ParamType type) const;
    [[nodiscard]] bool holds(const AnimCondition& condition) const;
    [[nodiscard]] const AnimTransition* firstReadyTransition() const;
    void enter(int state);
    void fireEvents(float from, float to, bool includeStart);
    void complainOnce(const std::string& message) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::map<std::string, Param, std::less<>> params_;
    int state_ = -1;
    float time_ = 0.0f;
    bool freshlyEntered_ = false;
    unsigned entries_ = 0;  // counts state entries, so an event that changes state stops the rest
    mutable std::map<std::string, bool, std::less<>> complained_;
};
