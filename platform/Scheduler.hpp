#pragma once
// Delayed calls and timed sequences, both counted in scaled game time and both owned by the
// object of the script that asked for them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Handle.hpp"
#include "platform/TimedSequence.hpp"

class Script;
class SceneObject;
struct MethodInfo;

class Scheduler {
  public:
    void addCall(Script& script, const MethodInfo& method, double due, float interval);
    void cancelCalls(const Script& script, std::string_view method);
    [[nodiscard]] bool hasCalls(const Script& script, std::string_view method) const;
    /// Runs, in due order, each call due by `now` that was pending when the pass began. A
    /// repeating call runs at most once a frame, however short its interval.
    void runDueCalls(double now);

    SequenceId start(Script& script, TimedSequence sequence, double now, std::uint64_t frame);
    void stop(SequenceId id);
    void stopAllOf(const Script& script);
    /// Ends every sequence whose object is no longer active in the scene (or gone).
    void stopInactive();
    /// Resumes, in start order, each sequence whose wait has ended.
    void resumeDue(double now, std::uint64_t frame);

    /// Forgets calls and sequences whose script is gone (after destruction or removal).
    void dropDead();
    [[nodiscard]] std::size_t pendingCalls() const { return calls_.size(); }
    [[nodiscard]] std::size_t runningSequences() const;

    ~Scheduler();

  private:
    /// A delayed call: a named method of a script, due at a time of the scaled clock.
    struct DelayedCall {
        Handle<Script> script;
        const MethodInfo* method;
        double due;
        float interval;  // > 0 repeats
        std::uint64_t order;
        bool cancelled = false;
    };
    struct Sequence {
        SequenceId id;
        Handle<Script> script;
        Handle<SceneObject> object;
        TimedSequence::Handle frame;
        double resumeAt = 0;
        std::uint64_t earliestFrame = 0;
        bool running = false;
        bool ended = false;
    };
    /// Runs the body to its next wait; records when to resume or marks it ended.
    void step(std::size_t index, double now, std::uint64_t frame);
    void destroyEnded();

    std::vector<DelayedCall> calls_;
    std::vector<Sequence> sequences_;
    std::uint64_t nextOrder_ = 1;
    std::uint64_t nextSequence_ = 1;
    int resumeDepth_ = 0;
};
