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
    calls_.push_back(DelayedCall{Handle<Script>(&script), &method, due, interval, nextOrder_++});
}

namespace {
bool matches(std::string_view wanted, const MethodInfo& method) {
    return wanted.empty() || method.name == wanted;
}
}  // namespace

void Scheduler::cancelCalls(const Script& script, std::string_view method) {
    for (DelayedCall& c : calls_)
        if (c.script.get() == &script && matches(method, *c.method)) c.cancelled = true;
}

bool Scheduler::hasCalls(const Script& script, std::string_view method) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& c) {
        return !c.cancelled && c.script.get() == &script && matches(method, *c.method);
    });
}

void Scheduler::runDueCalls(double now) {
    // Calls added or rescheduled during the pass get a later order and wait for the next
    // frame: a chain of zero delays advances one link a frame instead of spinning. Calls are
    // only erased after the pass, so each keeps its index through it.
    const std::uint64_t passLimit = nextOrder_;
    struct Due {
        double when;
        std::uint64_t order;
        std::size_t index;
        bool operator<(const Due& o) const {
            return when != o.when ? when < o.when : order < o.order;
        }
    };
    std::vector<Due> due;
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        const DelayedCall& c = calls_[i];
        if (!c.cancelled && c.due <= now && c.order < passLimit) due.push_back({c.due, c.order, i});
    }
    std::sort(due.begin(), due.end());

    for (const Due& d : due) {
        DelayedCall& call = calls_[d.index];
        // Cancelled, or cancelled and rescheduled, since the pass began.
        if (call.cancelled || call.order != d.order) continue;
        Script* script = call.script.get();
        const MethodInfo* method = call.method;
        if (script == nullptr) {
            call.cancelled = true;
            continue;
        }
        if (call.interval > 0.0f) {
            call.due += call.interval;
            call.order = nextOrder_++;
        } else {
            call.cancelled = true;
        }
        method->call(*script, {});  // may add calls: `call` is not used after this
    }
    std::erase_if(calls_, [](const DelayedCall& c) { return c.cancelled || !c.script; });
}

// ---- sequences ----------------------------------------------------------------------------

SequenceId Scheduler::start(Script& script, TimedSequence sequence, double now,
                            std::uint64_t frame) {
    TimedSequence::Handle body = sequence.release();
    if (!body) return {};
    const SequenceId id{nextSequence_++};
    sequences_.push_back(Sequence{id, Handle<Script>(&script), script.object().handle(), body});
    step(sequences_.size() - 1, now, frame);
    destroyEnded();
    return id;
}

void Scheduler::step(std::size_t index, double now, std::uint64_t frame) {
    // The body may start other sequences (reallocating sequences_) but none is erased while a
    // body runs (destroyEnded waits for the outermost): the index still finds the record.
    TimedSequence::Handle body = sequences_[index].frame;
    sequences_[index].running = true;
    ++resumeDepth_;
    body.resume();
    --resumeDepth_;
    Sequence& record = sequences_[index];
    record.running = false;
    if (auto failure = body.promise().failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            devLog(std::string("a timed sequence ended with an error: ") + e.what());
        } catch (...) {
            devLog("a timed sequence ended with an unknown error");
        }
        record.ended = true;
    }
    if (body.done()) {
        record.ended = true;
        return;
    }
    const float wait = body.promise().requestedWait;
    record.resumeAt = now + std::max(0.0f, wait);
    record.earliestFrame = frame + 1;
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
        if (frame >= s.earliestFrame && s.resumeAt <= now) step(i, now, frame);
    }
    destroyEnded();
}

void Scheduler::dropDead() {
    std::erase_if(calls_, [](const DelayedCall& c) { return c.cancelled || !c.script; });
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
    return static_cast<std::size_t>(std::count_if(sequences_.begin(), sequences_.end(),
                                                  [](const Sequence& s) { return !s.ended; }));
}
