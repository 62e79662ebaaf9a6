// The command line: every flag's range, and the frame limit a run gets.

#include "app/Options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using ringaway_app::Options;

namespace {

// Puts a program name in front, in the place argv[0] has in main. The pointers borrow from `args`,
// which lives until the call is over.
Options::Result Parse(const std::vector<std::string>& args, Options& out, std::string& error) {
    std::vector<const char*> argv = {"ringaway"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    return Options::Parse(static_cast<int>(argv.size()), argv.data(), out, error);
}

struct Bad {
    std::vector<std::string> args;
    std::string flag;  // the message names it
};

TEST(OptionsTest, BadValuesAreErrorsThatNameTheFlag) {
    // Many rows sit just past a limit: 1000.5 frames per second, 1000000001 frames, or 2147483648,
    // one more than the largest 32-bit int. Others are values a loose number parser would let
    // through: "60fps" has trailing text, " 0.1" a leading space, "nan" is neither below nor above
    // a limit, and 1e309 is too large for a double. Where flags clash, the row gives the one the
    // message must mention, for example --seconds when --frames is there as well.
    const Bad table[] = {
        // frame rate and frame time: finite, 1 to 1000 frames per second
        {{"--fps", "inf"}, "--fps"},
        {{"--fps", "1e309"}, "--fps"},
        {{"--fps", "nan"}, "--fps"},
        {{"--fps", "0"}, "--fps"},
        {{"--fps", "0.5"}, "--fps"},
        {{"--fps", "1000.5"}, "--fps"},
        {{"--fps", "-60"}, "--fps"},
        {{"--fps", "60fps"}, "--fps"},
        {{"--dt", "1e-7"}, "--dt"},
        {{"--dt", "1e-300"}, "--dt"},
        {{"--dt", "0"}, "--dt"},
        {{"--dt", "1.5"}, "--dt"},
        {{"--dt", "inf"}, "--dt"},
        {{"--dt", " 0.1"}, "--dt"},
        // run length
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "1e309"}, "--seconds"},
        {{"--seconds", "0"}, "--seconds"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--seconds", "1000001"}, "--seconds"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "-3"}, "--frames"},
        {{"--frames", "1000000001"}, "--frames"},
        {{"--frames", "99999999999999999999"}, "--frames"},
        {{"--frames", "2.5"}, "--frames"},
        {{"--rounds", "0"}, "--rounds"},
        {{"--rounds", "1001"}, "--rounds"},
        {{"--rounds", "three"}, "--rounds"},
        {{"--seed", "2147483648"}, "--seed"},
        {{"--seed", "-2147483649"}, "--seed"},
        {{"--seed", "12abc"}, "--seed"},
        {{"--seed", ""}, "--seed"},
        // sizes
        {{"--size", "15x800"}, "--size"},
        {{"--size", "450x8193"}, "--size"},
        {{"--size", "450"}, "--size"},
        {{"--size", "450x800x2"}, "--size"},
        {{"--size", "x800"}, "--size"},
        {{"--size", "99999999999x800"}, "--size"},
        // names of files and folders: never empty
        {{"--data-dir", ""}, "--data-dir"},
        {{"--screenshot", "", "--frames", "10"}, "--screenshot"},
        {{"--events", ""}, "--events"},
        {{"--assets", ""}, "--assets"},
        // a value missing at the end
        {{"--headless", "--seed"}, "--seed"},
        {{"--data-dir"}, "--data-dir"},
        // flags that contradict each other, or one that would do nothing
        {{"--frames", "10", "--seconds", "1"}, "--seconds"},
        {{"--dt", "0.01", "--fps", "30"}, "--fps"},
        {{"--screenshot", "shot.png"}, "--screenshot"},
        {{"--screenshot", "shot.png", "--rounds", "1"}, "--screenshot"},
        // self-play: its own rounds, so nothing that shapes a single run
        {{"--tournament", "0"}, "--tournament"},
        {{"--tournament", "100001"}, "--tournament"},
        {{"--tournament", "10", "--jobs", "0"}, "--jobs"},
        {{"--tournament", "10", "--jobs", "257"}, "--jobs"},
        {{"--tournament", "10", "--chart", ""}, "--chart"},
        {{"--jobs", "4"}, "--jobs"},
        {{"--chart", "c.png"}, "--chart"},
        {{"--tournament", "10", "--rounds", "2"}, "--rounds"},
        {{"--tournament", "10", "--events", "e.jsonl"}, "--events"},
        {{"--tournament", "10", "--data-dir", "d"}, "--data-dir"},
        {{"--tournament", "10", "--autopilot"}, "--autopilot"},
        {{"--tournament", "10", "--cheats"}, "--cheats"},
        {{"--tournament", "10", "--frames", "5", "--screenshot", "s.png"}, "--frames"},
        // unknown
        {{"--fast"}, "--fast"},
        {{"--seed=3"}, "--seed=3"},
    };
    for (const Bad& row : table) {
        std::string joined;
        // Brackets make an empty argument or a leading space visible in a failure: [--dt] [ 0.1].
        for (const std::string& a : row.args) joined += "[" + a + "] ";
        SCOPED_TRACE(joined);
        // Made anew for each row, so nothing taken from one command line reaches the next.
        Options options;
        std::string error;
        EXPECT_EQ(Parse(row.args, options, error), Options::Result::Error);
        // Looks for the flag anywhere in the message, so the wording around it is free to change.
        EXPECT_NE(error.find(row.flag), std::string::npos) << error;
    }
}

TEST(OptionsTest, GoodValuesAreTakenAsGiven) {
    // A command line that must be accepted, with a check on the options it fills in. The check is
    // a function because the rows look at different fields.
    struct Good {
        std::vector<std::string> args;
        std::function<bool(const Options&)> check;
    };
    // Limits are inclusive, so both ends of a range are here, such as 1 and 1000 for --fps. A flag
    // given twice takes the last value: --seed 3 --seed 4 gives 4. --fps N and --dt end in the
    // same field, with frameTime = 1 / N, so 1000 frames per second and --dt 0.001 are the same
    // setting. --jobs may come before the --tournament it needs.
    const Good table[] = {
        {{}, [](const Options& o) { return !o.headless && o.seed == 1 && !o.frames && !o.frameTime && !o.rounds; }},
        {{"--headless", "--seed", "-2147483648"}, [](const Options& o) { return o.headless && o.seed == INT32_MIN; }},
        {{"--seed", "2147483647"}, [](const Options& o) { return o.seed == INT32_MAX; }},
        {{"--seed", "3", "--seed", "4"}, [](const Options& o) { return o.seed == 4; }},
        {{"--fps", "1"}, [](const Options& o) { return o.frameTime == 1.0; }},
        {{"--fps", "1000"}, [](const Options& o) { return o.frameTime == 0.001; }},
        {{"--fps", "60"}, [](const Options& o) { return o.FrameTime() == 1.0 / 60.0; }},
        {{"--dt", "0.001"}, [](const Options& o) { return o.frameTime == 0.001; }},
        {{"--dt", "1"}, [](const Options& o) { return o.frameTime == 1.0; }},
        {{"--dt", "2.5e-2"}, [](const Options& o) { return o.frameTime == 0.025; }},
        {{"--frames", "1"}, [](const Options& o) { return o.frames == 1; }},
        {{"--frames", "1000000000"}, [](const Options& o) { return o.frames == 1'000'000'000; }},
        {{"--seconds", "0.25"}, [](const Options& o) { return o.seconds == 0.25; }},
        {{"--seconds", "1000000"}, [](const Options& o) { return o.seconds == 1e6; }},
        {{"--rounds", "1"}, [](const Options& o) { return o.rounds == 1; }},
        {{"--rounds", "1000"}, [](const Options& o) { return o.rounds == 1000; }},
        {{"--size", "16x8192"}, [](const Options& o) { return o.width == 16 && o.height == 8192; }},
        {{"--screenshot", "a.png", "--frames", "3"}, [](const Options& o) { return o.screenshot == "a.png"; }},
        {{"--seconds", "2", "--screenshot", "a.png"}, [](const Options& o) { return o.screenshot == "a.png"; }},
        {{"--data-dir", "d", "--assets", "a", "--events", "e.jsonl"},
         [](const Options& o) { return o.dataDir == "d" && o.assets == "a" && o.events == "e.jsonl"; }},
        {{"--autopilot", "--stats", "--verbose"}, [](const Options& o) { return o.autopilot && o.stats && o.verbose; }},
        {{"--cheats"}, [](const Options& o) { return o.cheats && !o.autopilot; }},
        {{"--tournament", "1"}, [](const Options& o) { return o.tournament == 1 && !o.jobs && o.chart.empty(); }},
        {{"--tournament", "100000", "--jobs", "256", "--chart", "c.png"},
         [](const Options& o) { return o.tournament == 100000 && o.jobs == 256 && o.chart == "c.png"; }},
        {{"--jobs", "1", "--tournament", "3"}, [](const Options& o) { return o.tournament == 3 && o.jobs == 1; }},
    };
    for (const Good& row : table) {
        std::string joined;
        for (const std::string& a : row.args) joined += "[" + a + "] ";
        SCOPED_TRACE(joined);
        Options options;
        std::string error;
        EXPECT_EQ(Parse(row.args, options, error), Options::Result::Run) << error;
        EXPECT_TRUE(row.check(options));
    }
}

TEST(OptionsTest, HelpStopsTheParseAndListsEveryFlagWithItsRange) {
    Options options;
    std::string error;
    // The bad --fps value would be an error, but it stands after --help and is not reached. The
    // valid --seed in front does not turn the result into Run.
    EXPECT_EQ(Parse({"--seed", "3", "--help", "--fps", "inf"}, options, error), Options::Result::Help);
    const std::string usage = Options::Usage();
    // Ranges are matched as text, so a limit changed in the parser has to be changed in the usage
    // text and here as well.
    for (const char* text : {"--headless", "--rounds K", "1 to 1000", "--seed N", "-2147483648 to 2147483647",
                             "--frames N", "1 to 1000000000", "--seconds S", "--dt SECONDS", "0.001 to 1",
                             "--fps N", "--size WxH", "16 to 8192", "--screenshot FILE", "--data-dir DIR",
                             "--assets DIR", "--events FILE", "--autopilot", "--cheats", "--stats", "--verbose", "status 2",
                             "--tournament N", "1 to 100000", "--jobs J", "1 to 256", "--chart FILE"}) {
        EXPECT_NE(usage.find(text), std::string::npos) << text;
    }
}

// Frame limits are 64-bit, at least one frame and at most MAX_FRAMES.
TEST(OptionsTest, FrameLimits) {
    constexpr double cap = 1.0 / 3.0;  // the engine's longest frame
    struct Row {
        std::vector<std::string> args;
        bool headless;
        // Expected FrameLimit; -1 stands for no limit.
        std::int64_t frames;
        // Expected Rounds; 0 when the run is bounded by frames or seconds alone, or by nothing.
        int rounds;
    };
    // The rows work out with 600 s of game time per round and a default frame of 1/60 s: one
    // headless round is 600 * 60 = 36000 frames. With --rounds the frame time is held to the cap,
    // so 2 rounds at 1 s per frame need 1200 / (1/3) = 3600 frames. With --seconds it is not: 2.5
    // s at 2 frames per second is 2.5 / 0.5 = 5. An explicit --frames goes ahead of the round
    // count, so 5 stays 5 although Rounds still gives 2.
    const Row table[] = {
        {{}, false, -1, 0},                                                 // a window: until closed
        {{}, true, 36000, 1},                                               // headless: one loop
        {{"--rounds", "3"}, true, 108000, 3},
        {{"--rounds", "1000", "--dt", "0.001"}, true, 600'000'000, 1000},  // past 32 bits before the division
        {{"--rounds", "2", "--fps", "1"}, true, 3600, 2},                   // frames of 1 s advance only 1/3 s
        {{"--frames", "1000000000"}, true, 1'000'000'000, 0},
        {{"--frames", "5", "--rounds", "2"}, true, 5, 2},
        {{"--seconds", "1000000", "--dt", "0.001"}, true, 1'000'000'000, 0},
        {{"--seconds", "1000000", "--fps", "60"}, false, 60'000'000, 0},
        {{"--seconds", "0.001"}, true, 1, 0},                               // under one frame: one frame
        {{"--seconds", "2.5", "--fps", "2"}, true, 5, 0},
    };
    for (const Row& row : table) {
        std::string joined;
        for (const std::string& a : row.args) joined += "[" + a + "] ";
        // The mode is part of the label because the same arguments, such as none at all, give
        // different limits in a window and headless.
        SCOPED_TRACE(joined + (row.headless ? "headless" : "window"));
        Options options;
        std::string error;
        // A row that does not parse ends the test here, since limits worked out from refused
        // options would mean nothing.
        ASSERT_EQ(Parse(row.args, options, error), Options::Result::Run) << error;
        EXPECT_EQ(options.FrameLimit(row.headless, cap), row.frames);
        EXPECT_EQ(options.Rounds(row.headless), row.rounds);
    }
}

}  // namespace
