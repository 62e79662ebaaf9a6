/*
 * Parses the command line in two stages: a loop that reads each flag with its value and range,
 * then checks between flags once all of them are known. Flags whose absence matters are held as
 * optionals or empty strings, so the later checks can tell "not given" from a default.
 * FrameTime(), Rounds() and FrameLimit() then work out the run's length from what was given, each
 * building on the one before. They expect options that Parse() accepted, since they do not check
 * the ranges again.
 */
#include "app/Options.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/platform/CommandLine.h"

namespace ringaway_app {

// The ranges and defaults here are plain text, not built from the constants in Options, so a
// changed limit such as MAX_ROUNDS has to be changed here as well.
const char* Options::Usage() {
    return "usage: ringaway [options]\n"
           "  --headless           no window: fixed frame time, the autopilot plays\n"
           "  --rounds K           whole loops to play, 1 to 1000 (headless: 1 by default)\n"
           "  --seed N             random seed, -2147483648 to 2147483647 (1 by default)\n"
           "  --frames N           frames to run, 1 to 1000000000\n"
           "  --seconds S          frame time to run, more than 0 and up to 1000000 (not with --frames)\n"
           "  --dt SECONDS         fixed frame time, 0.001 to 1\n"
           "  --fps N              fixed frame rate, 1 to 1000 (not with --dt)\n"
           "  --size WxH           window or screen size, 16 to 8192 each (450x800 by default)\n"
           "  --screenshot FILE    save the last frame as PNG (needs --frames or --seconds)\n"
           "  --data-dir DIR       folder of the stored progress\n"
           "  --assets DIR         folder of the game's assets\n"
           "  --events FILE        JSON Lines log of what happens\n"
           "  --autopilot          the autopilot plays in a window too\n"
           "  --cheats             the cheat panel open from the start (a window only; ` opens and closes it)\n"
           "  --stats              frame time and draw calls at the end\n"
           "  --verbose            the game's information lines on stderr\n"
           "  --tournament N       self-play: N seeded rounds (seeds 1 to N, 1 to 100000), a table of the results\n"
           "  --jobs J             rounds played at a time in a tournament, 1 to 256 (the machine's cores)\n"
           "  --chart FILE         a tournament's score and place distributions as PNG\n"
           "  --help               this text\n"
           "A bad value ends the program with status 2.\n";
}

Options::Result Options::Parse(int argc, const char* const* argv, Options& out, std::string& error) {
    // Starts from the defaults, so nothing from an earlier parse survives. After an error `out`
    // still holds the flags read before it.
    out = Options();
    bool fpsGiven = false, dtGiven = false;
    engine::CommandLine line(argc, argv);
    // For failures the command line reader noticed itself; the checks after the loop write their
    // own messages.
    auto failed = [&] {
        error = line.error();
        return Result::Error;
    };
    while (line.Next()) {
        const std::string_view flag = line.flag();
        if (flag == "--headless") {
            out.headless = true;
        } else if (flag == "--seed") {
            std::int64_t n = 0;
            // The limits are those of int, so the cast below cannot lose anything.
            if (!line.Integer(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), n)) return failed();
            out.seed = static_cast<int>(n);
        } else if (flag == "--rounds") {
            std::int64_t n = 0;
            if (!line.Integer(MIN_ROUNDS, MAX_ROUNDS, n)) return failed();
            out.rounds = static_cast<int>(n);
        } else if (flag == "--frames") {
            std::int64_t n = 0;
            if (!line.Integer(MIN_FRAMES, MAX_FRAMES, n)) return failed();
            out.frames = n;
        } else if (flag == "--seconds") {
            double s = 0;
            // The `false` leaves the lower bound itself out: 0 seconds is refused, unlike the
            // minimum of --dt, which is accepted.
            if (!line.Number(0.0, false, MAX_SECONDS, s)) return failed();
            out.seconds = s;
        } else if (flag == "--dt") {
            double s = 0;
            if (!line.Number(MIN_FRAME_TIME, true, MAX_FRAME_TIME, s)) return failed();
            out.frameTime = s;
            // --dt and --fps store into the same field, so only these two flags can show
            // afterwards that both were given.
            dtGiven = true;
        } else if (flag == "--fps") {
            double fps = 0;
            // The range is that of the frame time turned over: 1 / 1.0 gives 1 and 1 / 0.001 gives
            // 1000 frames per second. A rate of 50 is stored as 0.02 s.
            if (!line.Number(1.0 / MAX_FRAME_TIME, true, 1.0 / MIN_FRAME_TIME, fps)) return failed();
            out.frameTime = 1.0 / fps;
            fpsGiven = true;
        } else if (flag == "--size") {
            if (!line.Size(MIN_SIZE, MAX_SIZE, out.width, out.height)) return failed();
        } else if (flag == "--screenshot") {
            if (!line.Text(out.screenshot)) return failed();
        } else if (flag == "--data-dir") {
            if (!line.Text(out.dataDir)) return failed();
        } else if (flag == "--assets") {
            if (!line.Text(out.assets)) return failed();
        } else if (flag == "--events") {
            if (!line.Text(out.events)) return failed();
        } else if (flag == "--tournament") {
            std::int64_t n = 0;
            if (!line.Integer(MIN_TOURNAMENT, MAX_TOURNAMENT, n)) return failed();
            out.tournament = static_cast<int>(n);
        } else if (flag == "--jobs") {
            std::int64_t n = 0;
            if (!line.Integer(MIN_JOBS, MAX_JOBS, n)) return failed();
            out.jobs = static_cast<int>(n);
        } else if (flag == "--chart") {
            if (!line.Text(out.chart)) return failed();
        } else if (flag == "--verbose") {
            out.verbose = true;
        } else if (flag == "--autopilot") {
            out.autopilot = true;
        } else if (flag == "--cheats") {
            out.cheats = true;
        } else if (flag == "--stats") {
            out.stats = true;
        } else if (flag == "--help" || flag == "-h") {
            // Ends the parse at once: flags after it are not read and the checks below are
            // skipped, but a bad value before it has already failed.
            return Result::Help;
        } else {
            line.Unknown();
            return failed();
        }
    }
    // These checks wait for the end of the loop so that the order of the flags makes no
    // difference.
    if (out.frames && out.seconds) {
        error = "--frames and --seconds both set the length of the run: give one of them";
        return Result::Error;
    }
    if (dtGiven && fpsGiven) {
        error = "--dt and --fps both set the frame time: give one of them";
        return Result::Error;
    }
    if (!out.tournament && (out.jobs || !out.chart.empty())) {
        // When both were given, --jobs is the one named.
        error = std::string(out.jobs ? "--jobs" : "--chart") + " needs --tournament";
        return Result::Error;
    }
    if (out.tournament) {
        // Picks the first conflicting flag in this order to name in the error: with --cheats and
        // --frames both given, it is --frames. Flags not listed, such as --seed, --dt or --assets,
        // pass without an error.
        const char* other = out.rounds ? "--rounds" : out.frames ? "--frames" : out.seconds ? "--seconds"
                          : !out.screenshot.empty() ? "--screenshot" : !out.events.empty() ? "--events"
                          : out.autopilot ? "--autopilot" : out.cheats ? "--cheats" : !out.dataDir.empty() ? "--data-dir" : nullptr;
        if (other != nullptr) {
            error = std::string("--tournament plays its own rounds: not with ") + other;
            return Result::Error;
        }
    }
    if (!out.screenshot.empty() && !out.frames && !out.seconds) {
        error = "--screenshot needs --frames or --seconds (the frame to save is the last one)";
        return Result::Error;
    }
    return Result::Run;
}

double Options::FrameTime() const { return frameTime.value_or(DEFAULT_FRAME_TIME); }

int Options::Rounds(bool headlessRun) const {
    if (rounds) return *rounds;
    // An explicit length replaces the default loop: a headless run with --frames 100 gets 0 here,
    // so it is not cut short after one loop.
    return headlessRun && !frames && !seconds ? 1 : 0;
}

std::int64_t Options::FrameLimit(bool headlessRun, double maxGameStep) const {
    auto clamped = [](double count) {
        // Written as a negated comparison so that a count that is not a number also ends up at
        // MIN_FRAMES. Both bounds are tested before the cast, which would be undefined for a
        // double too large for the integer.
        if (!(count >= static_cast<double>(MIN_FRAMES))) return MIN_FRAMES;
        if (count >= static_cast<double>(MAX_FRAMES)) return MAX_FRAMES;
        return static_cast<std::int64_t>(count);
    };
    if (frames) return *frames;
    // 10 s at 0.02 s per frame gives 500 frames. 0.001 s at the default frame time rounds to 0 and
    // is raised to 1.
    if (seconds) return clamped(std::round(*seconds / FrameTime()));
    const int loops = Rounds(headlessRun);
    if (loops == 0) return -1;
    // A frame longer than the cap advances the game only by the cap, so more frames are needed.
    // With a frame time of 0.5 and a cap of 0.1, one loop gets 600 / 0.1 = 6000 frames; dividing
    // by 0.5 would stop it at 1200.
    const double step = maxGameStep > 0.0 ? std::min(FrameTime(), maxGameStep) : FrameTime();
    return clamped(loops * LOOP_SECONDS_LIMIT / step);
}

}  // namespace ringaway_app
