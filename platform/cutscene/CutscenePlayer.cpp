/*
 * Runs a timeline's play head: advance() turns each frame's seconds into a span of timeline time,
 * and fire() applies the event keys in that span, then writes the transform tracks sampled at its
 * end. Keys can run scripts that stop, pause or restart the same player mid-span, so each such
 * change bumps generation_, and advance() and fire() compare it with the value they began with.
 * Track targets are looked up by path on every use. Cutscenes::animate() drives the players on
 * active objects.
 */
#include "platform/cutscene/CutscenePlayer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Log.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/Widgets.hpp"

namespace {
struct Due {
    float time;
    std::size_t track;
    std::size_t key;
};

// The span is open at its start so that neighbouring frames share no key: one at 0.5 fires in the
// step 0.4 to 0.5 and not again in 0.5 to 0.6. The inclusive form lets a key at 0 fire.
bool crosses(float t, float from, float to, bool fromInclusive) {
    return (fromInclusive ? t >= from : t > from) && t <= to;
}

/// Linear interpolation over the keys that carry the component, held before the first and
/// after the last. Returns false when no key carries it.
template <class V, class Has, class Get>
bool sample(const std::vector<CutsceneKey>& keys, float t, Has has, Get get, V& out) {
    const CutsceneKey* before = nullptr;
    for (const CutsceneKey& k : keys) {
        // A key without this component doesn't break the line: between position keys at 0 and 2,
        // one at 1 with only a rotation is passed over.
        if (!has(k)) continue;
        if (k.time >= t) {
            if (before == nullptr || k.time == before->time) {
                out = get(k);
            } else {
                // With x = 0 at 0 s and x = 5 at 2 s, t = 0.5 gives u = 0.25 and x = 1.25.
                const float u = (t - before->time) / (k.time - before->time);
                out = get(*before) + (get(k) - get(*before)) * u;
            }
            return true;
        }
        before = &k;
    }
    if (before != nullptr) out = get(*before);
    return before != nullptr;
}
}  // namespace

void CutscenePlayer::play() {
    if (state_ == CutsceneState::Paused) {
        resume();
        return;
    }
    if (state_ == CutsceneState::Playing || timeline == nullptr || !object().activeInScene())
        return;
    state_ = CutsceneState::Playing;
    time_ = 0.0f;
    evaluateStart_ = true;
    // A start left pending would undo a pause() made before the next advance(), since play()
    // resumes a paused player.
    startPending_ = false;
    ++generation_;
    // Cleared on each start, so a missing target is logged at most once per track and play.
    warned_.assign(timeline->tracks.size(), false);
    played.raise(this);
}

void CutscenePlayer::stop() {
    // Comes before the state check, because a player waiting for its first frame is still Stopped.
    startPending_ = false;
    if (state_ == CutsceneState::Stopped) return;
    state_ = CutsceneState::Stopped;
    time_ = 0.0f;
    ++generation_;
    stopped.raise(this);
}

void CutscenePlayer::pause() {
    if (state_ != CutsceneState::Playing) return;
    state_ = CutsceneState::Paused;
    ++generation_;
    paused.raise(this);
}

// Leaves time_ and evaluateStart_ alone: play goes on from the same moment, and a player paused
// before its first advance() still gets its keys at 0.
void CutscenePlayer::resume() {
    if (state_ != CutsceneState::Paused) return;
    state_ = CutsceneState::Playing;
    ++generation_;
    played.raise(this);
}

void CutscenePlayer::onAttached() {
    // Level data attaches parts while its scene is still being built: listeners subscribe in
    // their creation steps and targets may not exist yet, so the start waits for the next frame.
    startPending_ = playOnAwake && object().activeInScene();
}

void CutscenePlayer::onActiveInSceneChanged(bool active) {
    if (active && playOnAwake) play();
    if (!active) stop();
}

void CutscenePlayer::onDestroying() {
    state_ = CutsceneState::Stopped;
    startPending_ = false;
}

void CutscenePlayer::advance(float seconds) {
    if (std::exchange(startPending_, false)) play();
    if (state_ != CutsceneState::Playing || timeline == nullptr) return;
    const float duration = timeline->duration;
    const float from = time_;
    const bool first = std::exchange(evaluateStart_, false);
    const float to = time_ + std::max(seconds, 0.0f);
    const std::uint64_t generation = generation_;
    if (to < duration) {
        // Set before the keys fire: a key that calls stop() resets time_ to 0, and a later write
        // would undo that.
        time_ = to;
        fire(from, to, first);
        return;
    }
    // Looping carries the overshoot: at 5.5 of 6 s, a step of 1 gives 6.5, so 5.5 to 6 fires
    // first, then 0 to 0.5. With Hold the state stays Playing, and the later spans of 6 to 6 cross
    // no key.
    time_ = wrap == CutsceneWrap::Loop ? std::fmod(to, duration) : duration;
    fire(from, duration, first);
    if (generation != generation_) return;  // a key stopped, paused or restarted it
    if (wrap == CutsceneWrap::Loop)
        fire(0.0f, time_, true);
    else if (wrap == CutsceneWrap::None)
        stop();
}

void CutscenePlayer::fire(float from, float to, bool fromInclusive) {
    std::vector<Due> due;
    const auto& tracks = timeline->tracks;
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        if (tracks[t].kind == CutsceneTrackKind::Transform) continue;
        for (std::size_t k = 0; k < tracks[t].keys.size(); ++k)
            if (crosses(tracks[t].keys[k].time, from, to, fromInclusive))
                due.push_back({tracks[t].keys[k].time, t, k});
    }
    // Keys happen in time order across tracks; at one time, in track order.
    std::stable_sort(due.begin(), due.end(),
                     [](const Due& a, const Due& b) { return a.time < b.time; });
    const std::uint64_t generation = generation_;
    const std::shared_ptr<const CutsceneTimeline> keep = timeline;  // a key may swap the timeline
    for (const Due& d : due) {
        applyKey(d.track, keep->tracks[d.track].keys[d.key]);
        // The state alone wouldn't show a stop followed by a play in one key; the counter does.
        // The rest of the span, transforms included, is then dropped.
        if (generation != generation_) return;
    }
    applyTransforms(from, to, fromInclusive);
}

void CutscenePlayer::applyTransforms(float from, float to, bool fromInclusive) {
    for (std::size_t t = 0; t < timeline->tracks.size(); ++t) {
        const CutsceneTrack& track = timeline->tracks[t];
        // The step that passes the last key still writes: with that key at 2 s, a step from 1.9 to
        // 2.1 sets its held value, so the object lands on it. The next step is skipped.
        if (track.kind != CutsceneTrackKind::Transform || track.keys.empty()) continue;
        // Before its first key a track leaves the object alone; after its last it stops writing.
        if (to < track.keys.front().time || (!fromInclusive && from > track.keys.back().time))
            continue;
        SceneObject* o = target(t);
        if (o == nullptr) continue;
        Vec2 position;
        if (sample(
                track.keys, to, [](const CutsceneKey& k) { return k.hasPosition; },
                [](const CutsceneKey& k) { return k.position; }, position))
            o->setLocalPosition(position);
        float rotation = 0.0f;
        if (sample(
                track.keys, to, [](const CutsceneKey& k) { return k.hasRotation; },
                [](const CutsceneKey& k) { return k.rotation; }, rotation))
            o->setLocalRotation(rotation);
        // Keys scale x and y only; the object's own z is kept.
        Vec2 scale;
        if (sample(
                track.keys, to, [](const CutsceneKey& k) { return k.hasScale; },
                [](const CutsceneKey& k) { return k.scale; }, scale))
            o->setLocalScale({scale.x, scale.y, o->localScale().z});
    }
}

void CutscenePlayer::applyKey(std::size_t trackIndex, const CutsceneKey& key) {
    SceneObject* o = target(trackIndex);
    if (o == nullptr) return;
    const Cutscenes* module = world().module<Cutscenes>();
    switch (timeline->tracks[trackIndex].kind) {
        case CutsceneTrackKind::Activation:
            o->setActive(key.flag);
            break;
        case CutsceneTrackKind::Animation:
            // A missing module, an unset bridge and a bridge that returns false all end in the
            // same log line.
            if (module == nullptr || !module->animatorBridge() ||
                !module->animatorBridge()(*o, key))
                devLog("cutscene on \"" + object().name() + "\": \"" + o->name() +
                       "\" has no animator for \"" + key.parameter + "\"");
            break;
        case CutsceneTrackKind::Calls:
            if (key.script.empty()) {
                o->sendMessage(key.method, key.arg);
            } else if (const ScriptKind* kind = ScriptKinds::find(key.script); kind != nullptr) {
                if (Script* s = o->getScript(*kind))
                    s->callMethod(key.method, key.arg);
                else
                    devLog("cutscene on \"" + object().name() + "\": \"" + o->name() +
                           "\" has no " + key.script);
            }
            break;
        case CutsceneTrackKind::Audio:
            if (AudioSource* a = o->getPart<AudioSource>()) key.flag ? a->play() : a->stop();
            break;
        case CutsceneTrackKind::Dialog:
            if (UiText* text = o->getPart<UiText>())
                text->text = key.text;
            else if (module != nullptr && module->textBridge())
                module->textBridge()(*o, key.text);
            break;
        // Not reached from fire(), which leaves transform tracks to applyTransforms().
        case CutsceneTrackKind::Transform:
            break;
    }
}

SceneObject* CutscenePlayer::target(std::size_t trackIndex) {
    const std::string& path = timeline->tracks[trackIndex].target;
    if (path.empty() || path == ".") return &object();
    const auto walk = [&](SceneObject* from, std::size_t start) {
        while (from != nullptr && start < path.size()) {
            // At the last segment find() gives npos, which min() turns into the path's length;
            // start then passes the end and the loop stops.
            const std::size_t end = std::min(path.find('/', start), path.size());
            from = from->findChild(std::string_view(path).substr(start, end - start));
            start = end + 1;
        }
        return from;
    };
    SceneObject* found = walk(&object(), 0);
    if (found == nullptr) {
        const std::size_t end = std::min(path.find('/'), path.size());
        // For "Bubble/Text", world().find gets "Bubble" and the walk goes on at index 7 with
        // "Text". For a path of one name, end + 1 lies past the end, so walk() returns the found
        // object itself.
        found = walk(world().find(std::string_view(path).substr(0, end)), end + 1);
    }
    if (found == nullptr && trackIndex < warned_.size() && !warned_[trackIndex]) {
        warned_[trackIndex] = true;
        devLog("cutscene on \"" + object().name() + "\": no object \"" + path + "\" for track " +
               std::to_string(trackIndex));
    }
    return found;
}

void Cutscenes::animate(World& world, float scaledDelta) {
    // Handles, because a key fired by one player can destroy or deactivate another before its
    // turn; the check in the second loop catches that. Players that appear meanwhile wait for the
    // next frame.
    std::vector<Handle<CutscenePlayer>> players;
    for (CutscenePlayer* p : world.partsOf<CutscenePlayer>())
        if (p->object().activeInScene()) players.emplace_back(p);
    for (const Handle<CutscenePlayer>& p : players)
        if (p && p->object().activeInScene()) p->advance(scaledDelta);
}
