#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ringaway_app {

// The command line of `ringaway`. Every flag has a range; a value outside it,
// a missing or empty value, an unknown flag or two flags that contradict each
// other is an error naming the flag. A flag given twice keeps its last value.
class Options {
public:
    // The ranges (both ends included).
    static constexpr int MIN_ROUNDS = 1;
    static constexpr int MAX_ROUNDS = 1000;
    static constexpr std::int64_t MIN_FRAMES = 1;
    static constexpr std::int64_t MAX_FRAMES = 1'000'000'000;
    static constexpr double MAX_SECONDS = 1'000'000.0;  // more than 0
    static constexpr double MIN_FRAME_TIME = 0.001;     // --dt, or --fps up to 1000
    static constexpr double MAX_FRAME_TIME = 1.0;       // --fps down to 1
    static constexpr int MIN_SIZE = 16;
    static constexpr int MAX_SIZE = 8192;
    static constexpr double DEFAULT_FRAME_TIME = 1.0 / 60.0;
    static constexpr int MIN_TOURNAMENT = 1;
    static constexpr int MAX_TOURNAMENT = 100000;
    static constexpr int MIN_JOBS = 1;
    static constexpr int MAX_JOBS = 256;
    // Game time a headless loop (boot, title, a round, results) may take before
    // the run counts as stuck and stops.
    static constexpr double LOOP_SECONDS_LIMIT = 600.0;

    enum class Result { Run, Help, Error };
    // Reads argv[1] .. argv[argc - 1]; on Error, `error` says which flag and
    // what is wrong with it.
    static Result Parse(int argc, const char* const* argv, Options& out, std::string& error);
    // The --help text: every flag with its range.
    static const char* Usage();

    bool headless = false;
    int seed = 1;
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    std::optional<double> frameTime;  // --dt or 1 / --fps
    std::string screenshot;
    int width = 450;
    int height = 800;
    bool stats = false;
    bool autopilot = false;
    bool cheats = false;  // the cheat panel open from the start (window only)
    bool verbose = false;
    std::string dataDir;  // empty: the usual data folder (a scratch one when headless)
    std::string assets;   // empty: found from the program's folder
    std::optional<int> rounds;
    std::string events;
    // --tournament N: self-play of N seeded rounds instead of the game.
    std::optional<int> tournament;
    std::optional<int> jobs;  // processes at a time (the machine's cores by default)
    std::string chart;        // PNG of the tournament's distributions

    // The fixed frame time (--dt / --fps, else 60 frames per second).
    double FrameTime() const;
    // Whole loops to play: --rounds, else 1 in a headless run that has no
    // --frames or --seconds, else 0 (no limit).
    int Rounds(bool headlessRun) const;
    // Frames to run, or -1 for no limit: --frames; --seconds at the frame
    // time (at least one frame); else, when loops are counted, enough game
    // time for each to end, so a stuck run stops. `maxGameStep` is the most
    // game time one frame advances (the engine's cap on a frame's time).
    // Never more than MAX_FRAMES.
    std::int64_t FrameLimit(bool headlessRun, double maxGameStep) const;
};

}  // namespace ringaway_app
