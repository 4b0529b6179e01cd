#pragma once
// A sound an object plays (music or an effect) and the low-pass filter that may muffle it. Both
// work through the World's Audio module; without one they keep their state and stay silent.

#include <string>

#include "platform/Component.hpp"

class Audio;

class AudioSource : public Part {
  public:
    /// Start playing when the object is (or becomes) active in the scene.
    bool playOnAwake = false;
    /// Loop the clip; takes effect at the next play().
    bool loop = false;

    /// Content-relative path of the clip; empty for none.
    [[nodiscard]] const std::string& clip() const { return clip_; }
    /// Assigning another clip stops the source; assigning the one it has changes nothing.
    void setClip(const std::string& path);
    /// Plays the clip from its beginning (restarting it if it was playing). No clip, or an object
    /// inactive in the scene: nothing (deactivating the object stops the source).
    void play();
    void stop();
    /// True from play() until the clip ends or stop(), with a sound device or without (then the
    /// clip ends once its length of real time has gone by). In a World without Audio the length
    /// of a clip is unknown, so a source plays until stopped.
    [[nodiscard]] bool isPlaying() const;
    /// 0..1 (clamped), before the master volume.
    void setVolume(float volume);
    [[nodiscard]] float volume() const { return volume_; }
    /// What the player hears it at, 0..1: its volume under its group's (a looping clip is
    /// music) and the master volume, device or not. 0 in a World without Audio.
    [[nodiscard]] float heardVolume() const;

    /// The filter on this object changed: pass its settings to the channel.
    void refreshFilter();

    void onAttached() override;
    void onActiveInSceneChanged(bool active) override;
    void onDestroying() override;

  private:
    Audio* audio() const;
    int channel();

    std::string clip_;
    float volume_ = 1.0f;
    int channel_ = -1;
    bool silentPlaying_ = false;
};

/// Muffles the AudioSource of the same object: a resonant low-pass on its channel.
class AudioLowPassFilter : public Part {
  public:
    [[nodiscard]] bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Hz; kept between 10 Hz and just under half the mixer's rate when applied.
    [[nodiscard]] float cutoffFrequency() const { return cutoffHz_; }
    void setCutoffFrequency(float hz);
    /// Resonance (Q); 1 is a gentle knee, higher rings at the cutoff. Kept at 0.1 or more.
    [[nodiscard]] float resonanceQ() const { return q_; }
    void setResonanceQ(float q);

    void onAttached() override { refresh(); }

  private:
    void refresh();
    bool enabled_ = true;
    float cutoffHz_ = 5000.0f;
    float q_ = 1.0f;
};
