#pragma once
// A routine that waits in scaled game time between its steps: a C++20 coroutine.
//
//     TimedSequence PlayerHealth::hurtRoutine() {
//         animator->setTrigger("Hurt");
//         co_await waitSeconds(0.5f);
//         movement->setEnabled(true);
//     }
//     ... startSequence(hurtRoutine());
//
// The sequence belongs to its script's object: it keeps running while the script is disabled
// and ends when its body ends, when the script stops it, or when the object is deactivated or
// destroyed (its frame is destroyed then, running the destructors of its locals).

#include "platform/Coroutine.hpp"
#include <cstdint>
#include <exception>
#include <utility>

class TimedSequence {
public:
    struct promise_type {
        /// Seconds of scaled time the body asked to wait at its last suspension.
        float requestedWait = 0.0f;

        TimedSequence get_return_object() {
            return TimedSequence(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Suspended at first so the scheduler owns it before the body runs its first step.
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
        std::exception_ptr failure;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    TimedSequence() = default;
    TimedSequence(TimedSequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    TimedSequence& operator=(TimedSequence&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    TimedSequence(const TimedSequence&) = delete;
    TimedSequence& operator=(const TimedSequence&) = delete;
    ~TimedSequence() { reset(); }

    /// Hands the coroutine frame over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }
    [[nodiscard]] bool valid() const { return static_cast<bool>(handle_); }

private:
    explicit TimedSequence(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// `co_await waitSeconds(s)` inside a TimedSequence: resume once `s` seconds of scaled game time
/// have passed. A wait of 0 s or less resumes in the next frame, never in the same one, so a loop
/// of zero waits cannot spin inside a frame. At time scale 0 a positive wait never ends.
struct WaitSeconds {
    float seconds;
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(TimedSequence::Handle h) const noexcept { h.promise().requestedWait = seconds; }
    void await_resume() const noexcept {}
};
inline WaitSeconds waitSeconds(float seconds) { return WaitSeconds{seconds}; }
/// `co_await nextFrame()`: resume in the next frame.
inline WaitSeconds nextFrame() { return WaitSeconds{0.0f}; }

/// Identifies one running sequence so its script can stop it.
struct SequenceId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const SequenceId&) const = default;
};
