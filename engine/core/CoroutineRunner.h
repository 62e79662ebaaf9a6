#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Routine.h"

namespace engine {

class Behaviour;
class Engine;

// Runs the routines started on behaviours and interprets what they yield.
// Routines are stepped in the order they were started.
class CoroutineRunner {
public:
    explicit CoroutineRunner(Engine& engine) : engine_(engine) {}
    ~CoroutineRunner();

    Coroutine Start(Behaviour& owner, Routine routine);
    void Stop(std::uint64_t id);
    void StopAll(Behaviour& owner);
    bool IsRunning(std::uint64_t id) const;
    std::size_t RunningCount() const { return byId_.size(); }

    // Frame phases.
    void ResumeFrame();        // next-frame, timed and conditional waits
    void ResumeFixedUpdate();  // after a fixed step
    void ResumeEndOfFrame();   // after rendering
    // Drops the bookkeeping of routines that ended this frame.
    void Compact();

private:
    enum class Wait { None, NextFrame, Seconds, Realtime, EndOfFrame, FixedUpdate, Until, While, Routine };

    struct State {
        std::uint64_t id = 0;
        Behaviour* owner = nullptr;
        std::vector<Routine> stack;  // nested routines, innermost last
        Wait wait = Wait::None;
        int frame = 0;               // frame of the yield
        std::int64_t targetNs = 0;   // game-time target
        double targetReal = 0.0;     // real-time target
        std::uint64_t epoch = 0;     // end-of-frame or fixed-step epoch at the yield
        std::function<bool()> predicate;
        std::vector<std::uint64_t> waiters;  // routines waiting for this one to end
        bool running = false;
        bool stopRequested = false;
        bool ended = false;
    };

    void Advance(State& s);
    void End(State& s, bool resumeWaitersNow);
    bool Ready(State& s);
    // Evaluates a wait predicate; an exception ends the routine.
    bool Evaluate(State& s, bool expect);
    void Unlink(State& s);

    Engine& engine_;
    std::vector<std::unique_ptr<State>> states_;  // in start order
    std::unordered_map<std::uint64_t, State*> byId_;
    std::uint64_t nextId_ = 1;
    std::uint64_t endOfFrameEpoch_ = 0;
    std::uint64_t fixedEpoch_ = 0;
};

}  // namespace engine
