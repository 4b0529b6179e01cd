#include "platform/Scheduler.hpp"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "platform/Log.hpp"
#include "platform/Reflection.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Script.hpp"

Scheduler::~Scheduler() {
    for (Sequence& s : sequences_)
        if (s.frame) s.frame.destroy();
}

// ---- delayed calls ------------------------------------------------------------------------

void Scheduler::addCall(Script& script, const MethodInfo& method, double due, float interval) {
    calls_.push_back(Call{Handle<Script>(&script), &method, due, interval, nextOrder_++});
}

namespace {
bool matches(std::string_view wanted, const MethodInfo& method) {
    return wanted.empty() || method.name == wanted;
}
}  // namespace

void Scheduler::cancelCalls(const Script& script, std::string_view method) {
    for (Call& c : calls_)
        if (c.script.get() == &script && matches(method, *c.method)) c.cancelled = true;
}

bool Scheduler::hasCalls(const Script& script, std::string_view method) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.script.get() == &script && matches(method, *c.method);
    });
}

void Scheduler::runDueCalls(double now) {
    // Calls added or rescheduled during the pass get a later order and wait for the next
    // frame: a chain of zero delays advances one link a frame instead of spinning.
    const std::uint64_t passLimit = nextOrder_;
    std::vector<std::pair<double, std::uint64_t>> due;
    for (const Call& c : calls_)
        if (!c.cancelled && c.due <= now && c.order < passLimit) due.emplace_back(c.due, c.order);
    std::sort(due.begin(), due.end());

    for (const auto& [when, order] : due) {
        auto it = std::find_if(calls_.begin(), calls_.end(), [o = order](const Call& c) { return c.order == o; });
        if (it == calls_.end() || it->cancelled) continue;
        Script* script = it->script.get();
        const MethodInfo* method = it->method;
        if (script == nullptr) {
            it->cancelled = true;
            continue;
        }
        if (it->interval > 0.0f) {
            it->due += it->interval;
            it->order = nextOrder_++;
        } else {
            it->cancelled = true;
        }
        method->call(*script, {});  // may add calls: `it` is not used after this
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.script; });
}

// ---- sequences ----------------------------------------------------------------------------

SequenceId Scheduler::start(Script& script, TimedSequence sequence, double now, std::uint64_t frame) {
    TimedSequence::Handle body = sequence.release();
    if (!body) return {};
    const SequenceId id{nextSequence_++};
    sequences_.push_back(Sequence{id, Handle<Script>(&script), script.object().handle(), body});
    step(sequences_.back(), now, frame);
    destroyEnded();
    return id;
}

void Scheduler::step(Sequence& s, double now, std::uint64_t frame) {
    // The body may start other sequences (reallocating sequences_): work on a copy of the
    // coroutine handle and find the record again by id afterwards.
    const SequenceId id = s.id;
    TimedSequence::Handle body = s.frame;
    s.running = true;
    ++resumeDepth_;
    body.resume();
    --resumeDepth_;
    auto it = std::find_if(sequences_.begin(), sequences_.end(), [&](const Sequence& q) { return q.id == id; });
    if (it == sequences_.end()) return;
    it->running = false;
    if (auto failure = body.promise().failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            devLog(std::string("a timed sequence ended with an error: ") + e.what());
        } catch (...) {
            devLog("a timed sequence ended with an unknown error");
        }
        it->ended = true;
    }
    if (body.done()) {
        it->ended = true;
        return;
    }
    const float wait = body.promise().requestedWait;
    it->resumeAt = now + std::max(0.0f, wait);
    it->earliestFrame = frame + 1;
}

void Scheduler::stop(SequenceId id) {
    for (Sequence& s : sequences_)
        if (s.id == id) s.ended = true;
    destroyEnded();
}

void Scheduler::stopAllOf(const Script& script) {
    for (Sequence& s : sequences_)
        if (s.script.get() == &script) s.ended = true;
    destroyEnded();
}

void Scheduler::stopInactive() {
    for (Sequence& s : sequences_) {
        SceneObject* o = s.object.get();
        if (o == nullptr || !o->activeInScene()) s.ended = true;
    }
    destroyEnded();
}

void Scheduler::resumeDue(double now, std::uint64_t frame) {
    const std::size_t count = sequences_.size();
    for (std::size_t i = 0; i < count && i < sequences_.size(); ++i) {
        Sequence& s = sequences_[i];
        if (s.ended || !s.script || s.running) continue;
        if (frame >= s.earliestFrame && s.resumeAt <= now) step(s, now, frame);
    }
    destroyEnded();
}

void Scheduler::dropDead() {
    std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.script; });
    for (Sequence& s : sequences_)
        if (!s.script || !s.object) s.ended = true;
    destroyEnded();
}

void Scheduler::destroyEnded() {
    // A frame that is executing right now (a body stopping itself) is destroyed once it has
    // suspended again, by the pass that resumed it.
    if (resumeDepth_ > 0) return;
    for (Sequence& s : sequences_) {
        if (s.ended && !s.running && s.frame) {
            s.frame.destroy();
            s.frame = {};
        }
    }
    std::erase_if(sequences_, [](const Sequence& s) { return s.ended && !s.frame; });
}

std::size_t Scheduler::runningSequences() const {
    return static_cast<std::size_t>(
        std::count_if(sequences_.begin(), sequences_.end(), [](const Sequence& s) { return !s.ended; }));
}
