/*
 * Answers time queries from the current engine's TimeState, which counts in integer nanoseconds,
 * and converts to seconds only on the way out. Inside a fixed step the delta, scaled and unscaled
 * time readers switch to the fixed counters, but unscaledDeltaTime does not. The setters leave the
 * state as it was when they refuse a value.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {
TimeState& T() { return Engine::Current().clock(); }
double Seconds(std::int64_t ns) { return static_cast<double>(ns) / 1e9; }
}  // namespace

float Time::deltaTime() {
    const TimeState& t = T();
    return static_cast<float>(Seconds(t.inFixedStep ? t.fixedDeltaNs : t.deltaNs));
}
float Time::unscaledDeltaTime() { return static_cast<float>(Seconds(T().unscaledDeltaNs)); }
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() {
    const TimeState& t = T();
    return Seconds(t.inFixedStep ? t.fixedTimeNs : t.timeNs);
}
float Time::unscaledTime() { return static_cast<float>(unscaledTimeAsDouble()); }
double Time::unscaledTimeAsDouble() {
    const TimeState& t = T();
    return Seconds(t.inFixedStep ? t.fixedUnscaledTimeNs : t.unscaledTimeNs);
}
float Time::fixedDeltaTime() { return static_cast<float>(Seconds(T().fixedDeltaNs)); }
void Time::SetFixedDeltaTime(float seconds) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(seconds >= 0.0001f)) {
        Debug::LogError("Time.fixedDeltaTime must be at least 0.0001");
        return;
    }
    // Rounding matters: 0.02f widens to about 0.01999999955, which becomes 20000000 ns, where
    // truncation would give 19999999.
    T().fixedDeltaNs = std::llround(static_cast<double>(seconds) * 1e9);
}
float Time::fixedTime() { return static_cast<float>(fixedTimeAsDouble()); }
double Time::fixedTimeAsDouble() { return Seconds(T().fixedTimeNs); }
float Time::fixedUnscaledTime() { return static_cast<float>(fixedUnscaledTimeAsDouble()); }
double Time::fixedUnscaledTimeAsDouble() { return Seconds(T().fixedUnscaledTimeNs); }
float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }
double Time::realtimeSinceStartupAsDouble() { return Engine::Current().RealtimeNow(); }
float Time::timeSinceLevelLoad() { return static_cast<float>(timeSinceLevelLoadAsDouble()); }
double Time::timeSinceLevelLoadAsDouble() {
    const TimeState& t = T();
    // A fixed step can lag the frame clock by up to one step.
    const std::int64_t now = t.inFixedStep ? t.fixedTimeNs : t.timeNs;
    // With a load at 5.00 s and a fixed clock still at 4.99 s the difference is -0.01, reported as
    // 0.
    return Seconds(std::max<std::int64_t>(0, now - t.levelLoadTimeNs));
}
int Time::frameCount() { return T().frameCount; }
float Time::timeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) {
    if (!(scale >= 0.0f && scale <= 100.0f)) {
        Debug::LogError("Time.timeScale is out of range. Needs to be between 0 and 100.");
        return;
    }
    T().timeScale = scale;
}
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) {
    // Zero, negative and NaN values are ignored without a log entry.
    if (!(seconds > 0.0f)) return;
    T().maximumDeltaTime = seconds;
}
bool Time::inFixedTimeStep() { return T().inFixedStep; }

void Time::SetRealtimeClock(std::function<double()> clock) {
    TimeState& t = T();
    // Read before the swap, while the old clock can still answer.
    double now = Engine::Current().RealtimeNow();
    t.realtimeClock = std::move(clock);
    // Keep real time continuous across the switch.
    if (t.realtimeClock) {
        // If now is 4 and the new clock reads 100, the origin is 96, so reading minus origin
        // carries on from 4.
        t.realtimeOrigin = t.realtimeClock() - now;
    } else {
        t.simulatedRealtimeNs = std::llround(now * 1e9);
    }
}

}  // namespace engine
