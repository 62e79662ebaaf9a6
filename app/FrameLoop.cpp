/*
 * Repeats input, tick, bookkeeping and end of frame in a fixed order, with the limits and the stop
 * signal tested before a frame and Escape and quit after it, so a frame that ends the loop this
 * way is still counted.
 */
#include "app/FrameLoop.h"

#include <chrono>
#include <thread>

#include "app/GameRunner.h"
#include "app/StopSignals.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"

using namespace engine;

namespace ringaway_app {

std::int64_t FrameLoop::Run(Engine& engine, GameRunner& runner) {
    using Clock = std::chrono::steady_clock;
    quit_ = false;
    exitCode_ = 0;
    std::int64_t frames = 0;
    // Set just before the loop, so the first wall-clock frame lasts only as long as the first
    // beginFrame takes.
    auto last = Clock::now();
    while ((maxFrames < 0 || frames < maxFrames) && (loops <= 0 || runner.loopsFinished() < loops)) {
        if (StopSignals::Caught() != 0) break;
        if (beginFrame && !beginFrame()) break;
        const auto start = Clock::now();
        const double dt = pacing == Pacing::FixedStep ? frameTime : std::chrono::duration<double>(start - last).count();
        last = start;
        if (input) input(static_cast<float>(dt));
        const auto tickStart = Clock::now();
        engine.Tick(dt);
        tickSeconds_ += std::chrono::duration<double>(Clock::now() - tickStart).count();
        runner.Observe();
        if (endFrame) endFrame(frames);
        ++frames;
        if (pacing == Pacing::WallClock) {
            const int target = Application::targetFrameRate();
            // Measured from the frame's start, so its work counts: at 60 frames per second, 5 ms
            // of work leaves about 11.7 ms to wait.
            if (target > 0) std::this_thread::sleep_until(start + std::chrono::duration<double>(1.0 / target));
        }
        if (Input::GetKeyDown(KeyCode::Escape)) break;
        if (Application::isQuitting()) {
            quit_ = true;
            exitCode_ = Application::exitCode();
            break;
        }
    }
    return frames;
}

}  // namespace ringaway_app
