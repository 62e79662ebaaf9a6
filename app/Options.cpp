#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>

namespace ringaway_app {

namespace {

// A whole number in decimal digits (an optional leading '-'), nothing else.
bool ParseInteger(std::string_view text, std::int64_t& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

// A finite decimal number ("0.5", "60", "1e-3"); no "inf", "nan" or spaces.
bool ParseNumber(std::string_view text, double& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out, std::chars_format::general);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::string Number(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

}  // namespace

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
    out = Options();
    bool fpsGiven = false, dtGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        // The flag's value: the next argument, which must be there and not be empty.
        auto value = [&](std::string_view& text) {
            if (i + 1 >= argc) {
                error = std::string(flag) + " needs a value";
                return false;
            }
            text = argv[++i];
            if (text.empty()) {
                error = std::string(flag) + " needs a value that is not empty";
                return false;
            }
            return true;
        };
        auto bad = [&](std::string_view text, const std::string& range) {
            error = "bad value " + Quoted(text) + " for " + std::string(flag) + ": " + range;
            return Result::Error;
        };
        auto integer = [&](std::int64_t low, std::int64_t high, std::int64_t& result) {
            std::string_view text;
            if (!value(text)) return false;
            if (!ParseInteger(text, result) || result < low || result > high) {
                bad(text, "a whole number from " + std::to_string(low) + " to " + std::to_string(high));
                return false;
            }
            return true;
        };
        auto number = [&](double low, bool lowIncluded, double high, double& result) {
            std::string_view text;
            if (!value(text)) return false;
            if (!ParseNumber(text, result) || result < low || (!lowIncluded && result == low) || result > high) {
                bad(text, std::string("a number ") + (lowIncluded ? "from " : "more than ") + Number(low) +
                              (lowIncluded ? " to " : " and up to ") + Number(high));
                return false;
            }
            return true;
        };
        auto text = [&](std::string& result) {
            std::string_view t;
            if (!value(t)) return false;
            result = std::string(t);
            return true;
        };

        if (flag == "--headless") {
            out.headless = true;
        } else if (flag == "--seed") {
            std::int64_t n = 0;
            if (!integer(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), n)) return Result::Error;
            out.seed = static_cast<int>(n);
        } else if (flag == "--rounds") {
            std::int64_t n = 0;
            if (!integer(MIN_ROUNDS, MAX_ROUNDS, n)) return Result::Error;
            out.rounds = static_cast<int>(n);
        } else if (flag == "--frames") {
            std::int64_t n = 0;
            if (!integer(MIN_FRAMES, MAX_FRAMES, n)) return Result::Error;
            out.frames = n;
        } else if (flag == "--seconds") {
            double s = 0;
            if (!number(0.0, false, MAX_SECONDS, s)) return Result::Error;
            out.seconds = s;
        } else if (flag == "--dt") {
            double s = 0;
            if (!number(MIN_FRAME_TIME, true, MAX_FRAME_TIME, s)) return Result::Error;
            out.frameTime = s;
            dtGiven = true;
        } else if (flag == "--fps") {
            double fps = 0;
            if (!number(1.0 / MAX_FRAME_TIME, true, 1.0 / MIN_FRAME_TIME, fps)) return Result::Error;
            out.frameTime = 1.0 / fps;
            fpsGiven = true;
        } else if (flag == "--size") {
            std::string_view t;
            if (!value(t)) return Result::Error;
            const size_t x = t.find('x');
            std::int64_t w = 0, h = 0;
            if (x == std::string_view::npos || !ParseInteger(t.substr(0, x), w) || !ParseInteger(t.substr(x + 1), h) ||
                w < MIN_SIZE || w > MAX_SIZE || h < MIN_SIZE || h > MAX_SIZE) {
                return bad(t, "WIDTHxHEIGHT, each a whole number from " + std::to_string(MIN_SIZE) + " to " +
                                  std::to_string(MAX_SIZE));
            }
            out.width = static_cast<int>(w);
            out.height = static_cast<int>(h);
        } else if (flag == "--screenshot") {
            if (!text(out.screenshot)) return Result::Error;
        } else if (flag == "--data-dir") {
            if (!text(out.dataDir)) return Result::Error;
        } else if (flag == "--assets") {
            if (!text(out.assets)) return Result::Error;
        } else if (flag == "--events") {
            if (!text(out.events)) return Result::Error;
        } else if (flag == "--tournament") {
            std::int64_t n = 0;
            if (!integer(MIN_TOURNAMENT, MAX_TOURNAMENT, n)) return Result::Error;
            out.tournament = static_cast<int>(n);
        } else if (flag == "--jobs") {
            std::int64_t n = 0;
            if (!integer(MIN_JOBS, MAX_JOBS, n)) return Result::Error;
            out.jobs = static_cast<int>(n);
        } else if (flag == "--chart") {
            if (!text(out.chart)) return Result::Error;
        } else if (flag == "--verbose") {
            out.verbose = true;
        } else if (flag == "--autopilot") {
            out.autopilot = true;
        } else if (flag == "--cheats") {
            out.cheats = true;
        } else if (flag == "--stats") {
            out.stats = true;
        } else if (flag == "--help" || flag == "-h") {
            return Result::Help;
        } else {
            error = "unknown option " + Quoted(flag);
            return Result::Error;
        }
    }
    if (out.frames && out.seconds) {
        error = "--frames and --seconds both set the length of the run: give one of them";
        return Result::Error;
    }
    if (dtGiven && fpsGiven) {
        error = "--dt and --fps both set the frame time: give one of them";
        return Result::Error;
    }
    if (!out.tournament && (out.jobs || !out.chart.empty())) {
        error = std::string(out.jobs ? "--jobs" : "--chart") + " needs --tournament";
        return Result::Error;
    }
    if (out.tournament) {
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
    return headlessRun && !frames && !seconds ? 1 : 0;
}

std::int64_t Options::FrameLimit(bool headlessRun, double maxGameStep) const {
    auto clamped = [](double count) {
        if (!(count >= static_cast<double>(MIN_FRAMES))) return MIN_FRAMES;
        if (count >= static_cast<double>(MAX_FRAMES)) return MAX_FRAMES;
        return static_cast<std::int64_t>(count);
    };
    if (frames) return *frames;
    if (seconds) return clamped(std::round(*seconds / FrameTime()));
    const int loops = Rounds(headlessRun);
    if (loops == 0) return -1;
    const double step = maxGameStep > 0.0 ? std::min(FrameTime(), maxGameStep) : FrameTime();
    return clamped(loops * LOOP_SECONDS_LIMIT / step);
}

}  // namespace ringaway_app
