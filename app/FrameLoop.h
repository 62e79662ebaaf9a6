#pragma once

#include <cstdint>
#include <functional>

namespace engine {
class Engine;
}

namespace ringaway_app {

class GameRunner;

// The program's frame loop, the same in a window and headless: the frame's
// input, one engine tick, the runner's bookkeeping and the end of the frame,
// until a frame limit, a number of whole loops, a stop signal (StopSignals),
// Escape or Application::Quit ends it. Only the pacing differs.
class FrameLoop {
public:
    enum class Pacing {
        // Every frame is `frameTime` long, and the next one follows at once.
        FixedStep,
        // A frame lasts the real time since the last one; the loop waits out
        // Application::targetFrameRate when one is set.
        WallClock,
    };

    Pacing pacing = Pacing::FixedStep;
    double frameTime = 1.0 / 60.0;
    std::int64_t maxFrames = -1;  // below 0: no limit
    int loops = 0;                // stop once the runner has finished this many; 0: no limit

    // Before each frame (the window's events); false ends the loop.
    std::function<bool()> beginFrame;
    // The frame's input, told the frame time.
    std::function<void(float)> input;
    // After the tick and the runner, with the frame's index from 0 (drawing, screenshots).
    std::function<void(std::int64_t)> endFrame;

    // Plays until the end; returns the frames ticked by this call.
    std::int64_t Run(engine::Engine& engine, GameRunner& runner);

    // Whether the last Run ended on Application::Quit, and with which code.
    bool quitRequested() const { return quit_; }
    int exitCode() const { return exitCode_; }
    // Time spent inside Engine::Tick, over every Run.
    double tickSeconds() const { return tickSeconds_; }

private:
    bool quit_ = false;
    int exitCode_ = 0;
    double tickSeconds_ = 0.0;
};

}  // namespace ringaway_app
