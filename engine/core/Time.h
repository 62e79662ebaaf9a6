#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// The engine's clocks, read during a frame. Inside a fixed step, deltaTime
// and time read the fixed step's values.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float fixedTime();
    static double fixedTimeAsDouble();
    static float fixedUnscaledTime();
    static double fixedUnscaledTimeAsDouble();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    // Scaled seconds since the last single-mode scene load finished (since
    // the engine started when there was none).
    static float timeSinceLevelLoad();
    static double timeSinceLevelLoadAsDouble();
    static int frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static bool inFixedTimeStep();

    // Replaces the real-time clock (seconds since any fixed origin). An empty
    // function restores the simulated clock, which advances by each frame's
    // unclamped, unscaled frame time.
    static void SetRealtimeClock(std::function<double()> clock);
};

}  // namespace engine
