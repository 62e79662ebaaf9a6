/*
 * Runs the frame loop and keeps the clocks the rest of the engine reads. Tick advances the clocks
 * first, then runs the phases in the numeric order of FramePhase, and compacts the bookkeeping
 * last. The constructor registers the engine in g_current, where Current finds it, and the
 * destructor clears that pointer after objects and systems are gone. Game time is summed in whole
 * nanoseconds, so long runs do not gather floating-point error.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/core/FloatDecimal.h"

namespace engine {

namespace {

Engine* g_current = nullptr;

std::int64_t ToNs(double seconds) { return std::llround(seconds * 1e9); }

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::vector<Engine::SystemStarter>& StartupSystems() {
    // Built on first use, so systems can register from static initializers in whatever order those
    // run.
    static std::vector<Engine::SystemStarter> starters;
    return starters;
}

}  // namespace

std::int64_t SecondsToNs(double seconds) {
    // Positive infinity becomes a quarter of the integer range, about 73 years, which can be added
    // to a clock reading without overflow. NaN and negative infinity become 0.
    if (!std::isfinite(seconds)) return seconds > 0 ? INT64_MAX / 4 : 0;
    return std::llround(seconds * 1e9);
}

std::int64_t SecondsToNs(float seconds) {
    if (!std::isfinite(seconds)) return seconds > 0 ? INT64_MAX / 4 : 0;
    return SecondsToNs(DecimalValue(seconds));
}

Engine::Engine() : Engine(Options{}) {}

Engine::Engine(Options options)
    : options_(options),
      coroutines_(*this),
      invokes_(*this),
      lifecycle_(coroutines_, invokes_),
      objects_(*this),
      scenes_(*this) {
    if (g_current != nullptr) throw std::logic_error("Engine: only one engine can exist at a time");
    // Set before the starters run, so they can already reach this engine through Current.
    g_current = this;
    if (options_.wallClock) {
        time_.realtimeClock = SteadySeconds;
        // Makes RealtimeNow count from the engine's creation.
        time_.realtimeOrigin = SteadySeconds();
    }
    for (SystemStarter start : StartupSystems()) start(*this);
}

Engine::~Engine() {
    // Objects first (their OnDestroy may still use systems), then systems.
    scenes_.DestroyAll();
    objects_.ClearQueues();
    lifecycle_.Clear();
    systems_.Clear();
    // Cleared last, so code run by the teardown above can still call Current.
    g_current = nullptr;
}

Engine& Engine::Current() {
    if (g_current == nullptr) throw std::logic_error("Engine: no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

bool Engine::CurrentDrawsFrames() { return g_current == nullptr || g_current->drawsFrames(); }

double Engine::RealtimeNow() const {
    if (time_.realtimeClock) return time_.realtimeClock() - time_.realtimeOrigin;
    // Without a wall clock, real time is the sum of the frame deltas, neither clamped nor scaled.
    return static_cast<double>(time_.simulatedRealtimeNs) / 1e9;
}

// ---- frame loop ----

void Engine::Tick(double deltaSeconds) {
    AdvanceClocks(deltaSeconds);
    for (std::size_t phase = 0; phase < kFramePhaseCount; ++phase) RunPhase(static_cast<FramePhase>(phase));
    coroutines_.Compact();
    objects_.Compact();
    lifecycle_.Compact();
}

void Engine::AdvanceClocks(double deltaSeconds) {
    // The negated comparison also catches NaN. A bad delta counts as zero time, but the frame is
    // still counted.
    if (!(deltaSeconds >= 0.0) || !std::isfinite(deltaSeconds)) deltaSeconds = 0.0;
    TimeState& t = time_;
    ++t.frameCount;
    std::int64_t raw = ToNs(deltaSeconds);
    t.simulatedRealtimeNs += raw;
    // With a delta of 0.5 s, a maximum of 0.25 s and a time scale of 2, unscaled time gains 0.25 s
    // and game time 0.5 s.
    std::int64_t unscaled = std::min(raw, ToNs(t.maximumDeltaTime));
    std::int64_t scaled = std::llround(static_cast<double>(unscaled) * static_cast<double>(t.timeScale));
    t.unscaledDeltaNs = unscaled;
    t.deltaNs = scaled;
    t.unscaledTimeNs += unscaled;
    t.timeNs += scaled;
}

void Engine::RunPhase(FramePhase phase) {
    switch (phase) {
        case FramePhase::FrameStart:
            systems_.ForEach([](EngineSystem& s) { s.OnFrameStart(); });
            break;
        case FramePhase::FixedSteps:
            RunFixedSteps();
            break;
        case FramePhase::Start:
            lifecycle_.RunStarts();
            break;
        case FramePhase::Update:
            lifecycle_.RunUpdates();
            break;
        case FramePhase::Invokes:
            invokes_.Run();
            break;
        case FramePhase::Routines:
            coroutines_.ResumeFrame();
            break;
        case FramePhase::AfterRoutines:
            systems_.ForEach([](EngineSystem& s) { s.OnAfterRoutines(); });
            break;
        case FramePhase::LateUpdate:
            lifecycle_.RunLateUpdates();
            break;
        case FramePhase::Render:
            systems_.ForEach([](EngineSystem& s) { s.OnRender(); });
            break;
        case FramePhase::EndOfFrame:
            // Waiting routines resume before the systems get their end-of-frame call.
            coroutines_.ResumeEndOfFrame();
            systems_.ForEach([](EngineSystem& s) { s.OnEndOfFrame(); });
            break;
        case FramePhase::Destroys:
            objects_.ProcessDestroys();
            break;
        case FramePhase::SceneLoad:
            // Most frames load nothing: no callback is made for them.
            if (scenes_.HasRequests()) {
                scenes_.ProcessRequests([this] { systems_.ForEach([](EngineSystem& s) { s.OnSceneLoaded(); }); });
            }
            break;
        case FramePhase::Count:
            break;
    }
}

bool Engine::AddStartupSystem(SystemStarter start) {
    StartupSystems().push_back(start);
    // The constant result lets a variable's initializer make this call.
    return true;
}

void Engine::RunFixedSteps() {
    TimeState& t = time_;
    // A step of zero would divide by zero below and never let the loop end.
    if (t.fixedDeltaNs <= 0) return;
    // Catch-up is bounded: at most the clamped frame time's worth of steps.
    const double scale = std::max(1.0, static_cast<double>(t.timeScale));
    // A maximum of 0.1 s with 0.02 s steps allows 5 steps. The scale is held at 1 or more, so slow
    // motion does not lower the limit.
    const std::int64_t maxSteps =
        std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(
                                      static_cast<double>(ToNs(t.maximumDeltaTime)) * scale /
                                      static_cast<double>(t.fixedDeltaNs))));
    std::int64_t steps = 0;
    while (t.fixedTimeNs + t.fixedDeltaNs <= t.timeNs) {
        // Skipping keeps the step grid: with fixed time at 100 ms, game time at 310 ms and 20 ms
        // steps, the remainder of 210 is 10, so fixed time jumps to 300 ms.
        if (steps++ >= maxSteps) {
            // Drop the backlog rather than spiral.
            t.fixedTimeNs = t.timeNs - (t.timeNs - t.fixedTimeNs) % t.fixedDeltaNs;
            break;
        }
        // Fixed time moves first, so the callbacks below see the time at the end of their step.
        t.fixedTimeNs += t.fixedDeltaNs;
        t.fixedUnscaledTimeNs = t.unscaledTimeNs;
        t.inFixedStep = true;
        lifecycle_.RunFixedUpdates();
        systems_.ForEach([](EngineSystem& s) { s.OnFixedStep(); });
        coroutines_.ResumeFixedUpdate();
        t.inFixedStep = false;
    }
}

}  // namespace engine
