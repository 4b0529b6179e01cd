/*
 * Carries an object's play, stop, volume and filter requests to the World's Audio module,
 * addressed by one channel number. The channel is taken at the first play() and given back when
 * the source is destroyed, though play() may swap its number for another. The source's own playing
 * flag records the request and is all there is to go by in a World without Audio.
 */
#include "platform/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/audio/Audio.hpp"

Audio* AudioSource::audio() const {
    return world().module<Audio>();
}

int AudioSource::channel() {
    Audio* a = audio();
    if (channel_ < 0 && a != nullptr) {
        channel_ = a->takeChannel();
        a->setChannelVolume(channel_, volume_);
    }
    return channel_;
}

void AudioSource::setClip(const std::string& path) {
    if (path == clip_) return;
    stop();
    clip_ = path;
}

void AudioSource::play() {
    if (clip_.empty() || !object().activeInScene()) return;
    silentPlaying_ = true;
    Audio* a = audio();
    if (a == nullptr) return;
    // start() may free the channel it is given and return the one a song runs on from the scene
    // before, so the returned number has to be kept. Volume and filter are set again because that
    // channel may still carry an earlier source's settings.
    channel_ = a->start(channel(), a->clip(clip_), loop);
    a->setChannelVolume(channel_, volume_);
    refreshFilter();
}

void AudioSource::stop() {
    silentPlaying_ = false;
    if (Audio* a = audio()) a->halt(channel_);
}

bool AudioSource::isPlaying() const {
    const Audio* a = audio();
    if (a == nullptr) return silentPlaying_;
    // The flag stays set when a clip runs out by itself, so the channel is asked as well.
    return silentPlaying_ && a->channelPlaying(channel_);
}

float AudioSource::heardVolume() const {
    const Audio* a = audio();
    return a != nullptr ? a->heardVolume(channel_) : 0.0f;
}

void AudioSource::setVolume(float volume) {
    // NaN would pass through the clamp, so it leaves the volume as it was.
    volume_ = std::isnan(volume) ? volume_ : std::clamp(volume, 0.0f, 1.0f);
    if (Audio* a = audio()) a->setChannelVolume(channel_, volume_);
}

void AudioSource::refreshFilter() {
    Audio* a = audio();
    ChannelFilter* f = a == nullptr ? nullptr : a->filter(channel_);
    if (f == nullptr) return;
    const AudioLowPassFilter* lp = object().getPart<AudioLowPassFilter>();
    f->enabled.store(lp != nullptr && lp->enabled());
    if (lp != nullptr) {
        f->cutoffHz.store(lp->cutoffFrequency());
        f->resonanceQ.store(lp->resonanceQ());
    }
}

void AudioSource::onAttached() {
    if (playOnAwake && object().activeInScene()) play();
}

void AudioSource::onActiveInSceneChanged(bool active) {
    if (active && playOnAwake) play();
    if (!active) stop();
}

void AudioSource::onDestroying() {
    if (Audio* a = audio()) a->giveBackChannel(channel_);
    channel_ = -1;
    silentPlaying_ = false;
}

void AudioLowPassFilter::setEnabled(bool enabled) {
    enabled_ = enabled;
    refresh();
}

void AudioLowPassFilter::setCutoffFrequency(float hz) {
    if (!std::isfinite(hz)) return;
    cutoffHz_ = std::max(hz, 0.0f);
    refresh();
}

void AudioLowPassFilter::setResonanceQ(float q) {
    if (!std::isfinite(q)) return;
    q_ = q;
    refresh();
}

void AudioLowPassFilter::refresh() {
    if (AudioSource* source = object().getPart<AudioSource>()) source->refreshFilter();
}
