// The flag reader both programs parse their arguments with: each kind of
// value, its bounds, and the error that names the flag.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/CommandLine.h"

namespace {

using engine::CommandLine;

// Runs `read` on the value of the one flag "--x" given `args` after it.
struct Case {
    std::vector<std::string> args;  // after "prog --x"
    // Held as a std::function so readers with different captures and bounds fit in one table.
    std::function<bool(CommandLine&)> read;
    bool ok;
    std::string error;  // when not ok
};

// The rows share the output variables through captured references, so values written by one row
// remain for the checks after the loop.
TEST(CommandLineTest, EachReaderTakesItsValueOrNamesTheFlag) {
    std::int64_t n = 0;
    double d = 0;
    int w = 0, h = 0;
    std::string text;
    auto integer = [&](CommandLine& l) { return l.Integer(1, 5, n); };
    // The argument after the minimum says whether the minimum itself is allowed. With true, 0.5 is
    // accepted and the message says from 0.5; with false, 0 is refused and the message says more
    // than 0.
    auto numberFrom = [&](CommandLine& l) { return l.Number(0.5, true, 2.0, d); };
    auto numberAbove = [&](CommandLine& l) { return l.Number(0.0, false, 10.0, d); };
    auto size = [&](CommandLine& l) { return l.Size(16, 8192, w, h); };
    auto textOf = [&](CommandLine& l) { return l.Text(text); };
    const std::vector<Case> table = {
        {{"3"}, integer, true, ""},
        {{"-3"}, [&](CommandLine& l) { return l.Integer(-5, 5, n); }, true, ""},
        {{"6"}, integer, false, "bad value '6' for --x: a whole number from 1 to 5"},
        {{"3x"}, integer, false, "bad value '3x' for --x: a whole number from 1 to 5"},
        {{" 3"}, integer, false, "bad value ' 3' for --x: a whole number from 1 to 5"},
        {{"99999999999999999999"}, integer, false, "bad value '99999999999999999999' for --x: a whole number from 1 to 5"},
        {{}, integer, false, "--x needs a value"},
        {{""}, integer, false, "--x needs a value that is not empty"},
        {{"0.5"}, numberFrom, true, ""},
        {{"2e0"}, numberFrom, true, ""},
        {{"2.5"}, numberFrom, false, "bad value '2.5' for --x: a number from 0.5 to 2"},
        {{"nan"}, numberFrom, false, "bad value 'nan' for --x: a number from 0.5 to 2"},
        {{"inf"}, numberAbove, false, "bad value 'inf' for --x: a number more than 0 and up to 10"},
        {{"0"}, numberAbove, false, "bad value '0' for --x: a number more than 0 and up to 10"},
        {{"960x600"}, size, true, ""},
        {{"960x"}, size, false, "bad value '960x' for --x: WIDTHxHEIGHT, each a whole number from 16 to 8192"},
        {{"8x600"}, size, false, "bad value '8x600' for --x: WIDTHxHEIGHT, each a whole number from 16 to 8192"},
        {{"a b"}, textOf, true, ""},
        {{""}, textOf, false, "--x needs a value that is not empty"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args.front());
        std::vector<std::string> args = {"prog", "--x"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::vector<const char*> argv;
        // argv holds pointers into args, so args must stay alive and unchanged while line is in
        // use; that is why the strings are all added first.
        for (const std::string& a : args) argv.push_back(a.c_str());
        CommandLine line(static_cast<int>(argv.size()), argv.data());
        ASSERT_TRUE(line.Next());
        EXPECT_EQ(line.flag(), "--x");
        EXPECT_EQ(c.read(line), c.ok);
        // A reader that succeeds must leave the error empty.
        EXPECT_EQ(line.error(), c.ok ? "" : c.error);
        // The value is used up: nothing is left to read as a flag.
        EXPECT_FALSE(line.Next());
    }
    // Two size rows fail after the good one. Since 8x600 comes last, a reader that stored the
    // width before checking it would leave 8 here, so this also shows that a refused value leaves
    // the outputs alone.
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 600);
    EXPECT_EQ(text, "a b");
}

TEST(CommandLineTest, FlagsComeInOrderAndAnUnknownOneIsNamed) {
    const char* argv[] = {"prog", "--a", "--b", "7", "--c"};
    CommandLine line(5, argv);
    std::vector<std::string> flags;
    std::int64_t n = 0;
    // Integer takes the 7 that follows --b, so Next moves on to --c and 7 does not show up among
    // the flags.
    while (line.Next()) {
        flags.emplace_back(line.flag());
        if (line.flag() == "--b") {
            ASSERT_TRUE(line.Integer(0, 9, n));
        }
    }
    EXPECT_EQ(flags, (std::vector<std::string>{"--a", "--b", "--c"}));
    EXPECT_EQ(n, 7);
    CommandLine other(5, argv);
    ASSERT_TRUE(other.Next());
    // Unknown returns false like a failed reader, so a parser can return its result directly.
    EXPECT_FALSE(other.Unknown());
    EXPECT_EQ(other.error(), "unknown option '--a'");
}

}  // namespace
