#pragma once
// Plays an authored cutscene timeline on an object. It starts when its object becomes active
// (or is created active), advances with scaled game time in the animation stage of the frame,
// and tells listeners when it starts playing, stops and pauses.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/FrameModule.hpp"
#include "platform/Notification.hpp"
#include "platform/cutscene/CutsceneTimeline.hpp"

enum class CutsceneState { Stopped, Playing, Paused };
/// At the end: None stops (raising stopped), Hold stays on the last moment, Loop starts again.
enum class CutsceneWrap { None, Hold, Loop };

class CutscenePlayer : public Part {
  public:
    std::shared_ptr<const CutsceneTimeline> timeline;
    /// Play when the object becomes active in the scene.
    bool playOnAwake = true;
    CutsceneWrap wrap = CutsceneWrap::None;

    /// Raised by play() and resume(); by stop(), the end of the timeline (wrap None) and the
    /// object's deactivation while playing or paused; by pause().
    Notification<CutscenePlayer> played;
    Notification<CutscenePlayer> stopped;
    Notification<CutscenePlayer> paused;

    /// From the start when stopped (keys at time 0 happen in this frame's animation stage);
    /// resumes when paused; nothing when playing. No timeline or an inactive object: nothing.
    void play();
    /// Back to the start, raising stopped; nothing when already stopped. What the cutscene
    /// changed stays changed.
    void stop();
    void pause();
    void resume();
    [[nodiscard]] CutsceneState state() const { return state_; }
    [[nodiscard]] bool isPlaying() const { return state_ == CutsceneState::Playing; }
    /// Seconds of the timeline played so far.
    [[nodiscard]] float time() const { return time_; }

    /// The Cutscenes module calls this each frame with the scaled frame time.
    void advance(float seconds);

    void onAttached() override;
    void onActiveInSceneChanged(bool active) override;
    void onDestroying() override;

  private:
    void fire(float from, float to, bool fromInclusive);
    void applyKey(std::size_t trackIndex, const CutsceneKey& key);
    void applyTransforms(float from, float to, bool fromInclusive);
    SceneObject* target(std::size_t trackIndex);

    CutsceneState state_ = CutsceneState::Stopped;
    float time_ = 0.0f;
    bool startPending_ = false;  // created active: starts once every object of its scene exists
    bool evaluateStart_ = false;
    std::uint64_t generation_ = 0;  // bumped by play / stop / pause so a key can end the pass
    std::vector<bool> warned_;
};

/// Advances every cutscene player of active objects and lets the cutscenes reach pieces they
/// do not link against (the animator, text renderers).
class Cutscenes : public FrameModule {
  public:
    /// Sets an animation parameter on the object; false when it has no animator.
    using AnimatorBridge = std::function<bool(SceneObject& target, const CutsceneKey& key)>;
    /// Shows dialog text on an object without a UiText (a text renderer); false when it can't.
    using TextBridge = std::function<bool(SceneObject& target, const std::string& text)>;

    void setAnimatorBridge(AnimatorBridge bridge) { animator_ = std::move(bridge); }
    void setTextBridge(TextBridge bridge) { text_ = std::move(bridge); }
    [[nodiscard]] const AnimatorBridge& animatorBridge() const { return animator_; }
    [[nodiscard]] const TextBridge& textBridge() const { return text_; }

    void animate(World& world, float scaledDelta) override;

  private:
    AnimatorBridge animator_;
    TextBridge text_;
};
