#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/CoroutineRunner.h"
#include "engine/core/FramePhase.h"
#include "engine/core/InvokeScheduler.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/SceneStore.h"
#include "engine/core/SystemTable.h"

namespace engine {

// The clocks of the running engine. Times are kept as whole nanoseconds so
// that sums of frame times are exact (ten frames of 0.1 s make 1 s).
struct TimeState {
    int frameCount = 0;
    std::int64_t timeNs = 0;
    std::int64_t unscaledTimeNs = 0;
    std::int64_t fixedTimeNs = 0;
    std::int64_t fixedUnscaledTimeNs = 0;
    std::int64_t deltaNs = 0;
    std::int64_t unscaledDeltaNs = 0;
    std::int64_t fixedDeltaNs = 20'000'000;
    std::int64_t simulatedRealtimeNs = 0;
    std::int64_t levelLoadTimeNs = 0;  // scaled time when the last single-mode load finished
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    bool inFixedStep = false;
    std::function<double()> realtimeClock;
    double realtimeOrigin = 0.0;
};

// Nanoseconds of a duration given in float seconds, taken as the decimal the
// float prints as (0.2f is 0.2 s), so float delays line up with frame sums.
std::int64_t SecondsToNs(float seconds);
std::int64_t SecondsToNs(double seconds);

// The engine: the clocks and the frame loop over its parts (game objects,
// behaviours' lifecycle, scenes, systems, routines and delayed calls). One
// engine is current at a time; the static APIs (Time, SceneManager,
// Object::Destroy ...) use it.
class Engine {
public:
    struct Options {
        // Real time from the machine's steady clock instead of the simulated one.
        bool wallClock = false;
    };

    Engine();
    explicit Engine(Options options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // One frame: the clocks advance, then the phases of FramePhase in order.
    void Tick(double deltaSeconds);

    // Systems (one per slot of the frame table) and services.
    template <class T>
    T& GetSystem() {
        return systems_.Get<T>();
    }
    template <class T>
    T* FindSystem() const {
        return systems_.Find<T>();
    }
    template <class T>
    T& GetService() {
        return systems_.GetService<T>();
    }
    // Adds a system that every engine creates at the end of its construction
    // (in the order added). Called from a static initialiser of the system's
    // own folder, so that core names none of them; returns true.
    using SystemStarter = void (*)(Engine& engine);
    static bool AddStartupSystem(SystemStarter start);

    // The parts.
    ObjectStore& objects() { return objects_; }
    const ObjectStore& objects() const { return objects_; }
    Lifecycle& lifecycle() { return lifecycle_; }
    SceneStore& scenes() { return scenes_; }
    const SceneStore& scenes() const { return scenes_; }
    CoroutineRunner& coroutines() { return coroutines_; }
    InvokeScheduler& invokes() { return invokes_; }
    TimeState& clock() { return time_; }
    double RealtimeNow() const;

    // Whether this engine draws frames (on by default; off in headless runs).
    // While off, the systems skip what only the picture needs; what the game
    // decides stays the same.
    bool drawsFrames() const { return drawsFrames_; }
    void SetDrawsFrames(bool value) { drawsFrames_ = value; }
    // The same for the current engine (true without one).
    static bool CurrentDrawsFrames();

private:
    void AdvanceClocks(double deltaSeconds);
    void RunPhase(FramePhase phase);
    void RunFixedSteps();

    Options options_;
    TimeState time_;
    CoroutineRunner coroutines_;
    InvokeScheduler invokes_;
    Lifecycle lifecycle_;
    ObjectStore objects_;
    SystemTable systems_;
    SceneStore scenes_;
    bool drawsFrames_ = true;
};

}  // namespace engine
