// The `ringaway` program itself, run as a user would: how it ends on a bad
// command line and on a stop signal, and what it leaves behind.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/FileTests.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One run of `ringaway` with a temporary directory and a data home of its
// own, no display, and stdout / stderr in files.
class ProgramRun : public testing_support::ProgramRun {
public:
    explicit ProgramRun(const std::vector<std::string>& args) : testing_support::ProgramRun(RINGAWAY_PROGRAM, args) {}
};

TEST(ProgramTest, ABadValueEndsWithStatusTwoNamingTheFlagAndWritesNothing) {
    const std::vector<std::vector<std::string>> table = {
        {"--headless", "--rounds", "1", "--fps", "inf"},
        {"--headless", "--rounds", "1", "--dt", "1e-7"},
        {"--headless", "--seconds", "inf"},
        {"--headless", "--frames", "1", "--data-dir", ""},
        {"--headless", "--frames", "1", "--screenshot", ""},
    };
    for (const auto& args : table) {
        const std::string& flag = args[args.size() - 2];
        SCOPED_TRACE(flag + " '" + args.back() + "'");
        ProgramRun run(args);
        if (!run.Wait(30s)) {
            ADD_FAILURE() << "still running";
            continue;
        }
        EXPECT_TRUE(WIFEXITED(run.status()) && WEXITSTATUS(run.status()) == 2) << "status " << run.status();
        EXPECT_NE(run.Err().find(flag), std::string::npos) << run.Err();
        EXPECT_TRUE(fs::is_empty(run.tmp().path()));
        EXPECT_TRUE(fs::is_empty(run.data().path())) << "the data folder was written";
    }
}

// A headless run's scratch data folder is private while it runs and gone
// however the run ends: by the end of its frames, or asked to stop by a signal
// (then the process ends by that signal, as if it had not caught it).
TEST(ProgramTest, TheScratchDataFolderIsPrivateAndRemovedOnEveryWayOut) {
    struct Way {
        const char* name;
        int signal;  // 0: runs to its end
    };
    for (const Way way : {Way{"SIGTERM", SIGTERM}, Way{"SIGHUP", SIGHUP}, Way{"SIGINT", SIGINT}, Way{"end", 0}}) {
        SCOPED_TRACE(way.name);
        ProgramRun run(way.signal ? std::vector<std::string>{"--headless", "--rounds", "1000"}
                                  : std::vector<std::string>{"--headless", "--frames", "30"});
        if (way.signal != 0) {
            const auto scratch = run.FirstInTemp(60s);
            ASSERT_TRUE(scratch.has_value()) << "no scratch folder appeared";
            struct stat st {};
            ASSERT_EQ(::lstat(scratch->c_str(), &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            EXPECT_EQ(st.st_mode & 07777, 0700u);
            ::kill(run.pid(), way.signal);
        }
        ASSERT_TRUE(run.Wait(120s)) << "still running";
        if (way.signal != 0) {
            EXPECT_TRUE(WIFSIGNALED(run.status()) && WTERMSIG(run.status()) == way.signal)
                << "status " << run.status() << "; " << run.Err();
        } else {
            EXPECT_TRUE(WIFEXITED(run.status()) && WEXITSTATUS(run.status()) == 0) << run.Err();
            EXPECT_NE(run.Out().find("stored: Stage 1, Score 0"), std::string::npos) << run.Out();
        }
        EXPECT_TRUE(fs::is_empty(run.tmp().path())) << "left behind: " << testing_support::Names(run.tmp().path())[0];
        EXPECT_TRUE(fs::is_empty(run.data().path())) << "the data folder was written";
    }
}

// Self-play: the table is the same whatever the number of processes, the
// chart is a PNG, and no round leaves anything behind, also when the
// tournament is asked to stop half-way.
TEST(ProgramTest, ATournamentPrintsTheSameTableWithAnyNumberOfJobsAndCleansUp) {
    const std::string chartName = "chart.png";
    std::string tables[2];
    for (int jobs : {1, 2}) {
        SCOPED_TRACE(jobs);
        testing_support::TempFolder charts;
        std::vector<std::string> args = {"--tournament", "2", "--jobs", std::to_string(jobs)};
        const fs::path chart = charts.path() / chartName;
        if (jobs == 2) args.insert(args.end(), {"--chart", chart.string()});
        ProgramRun run(args);
        ASSERT_TRUE(run.Wait(300s)) << "still running";
        EXPECT_TRUE(WIFEXITED(run.status()) && WEXITSTATUS(run.status()) == 0) << run.Err();
        std::string out = run.Out();
        if (jobs == 2) {
            const std::string line = "chart: " + chart.string() + "\n";
            ASSERT_GE(out.size(), line.size());
            EXPECT_EQ(out.substr(out.size() - line.size()), line);
            out.resize(out.size() - line.size());
            EXPECT_EQ(testing_support::ReadAll(chart).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        }
        tables[jobs - 1] = out;
        EXPECT_NE(out.find("tournament: 2 rounds, seeds 1 to 2"), std::string::npos) << out;
        EXPECT_NE(run.Err().find("2 rounds in"), std::string::npos) << run.Err();
        EXPECT_TRUE(fs::is_empty(run.tmp().path()));
        EXPECT_TRUE(fs::is_empty(run.data().path()));
    }
    EXPECT_EQ(tables[0], tables[1]);

    ProgramRun stopped({"--tournament", "50", "--jobs", "2"});
    ASSERT_TRUE(stopped.FirstInTemp(120s).has_value()) << "no round started";
    ::kill(stopped.pid(), SIGTERM);
    ASSERT_TRUE(stopped.Wait(120s)) << "still running";
    EXPECT_TRUE(WIFSIGNALED(stopped.status()) && WTERMSIG(stopped.status()) == SIGTERM)
        << "status " << stopped.status() << "; " << stopped.Err();
    EXPECT_NE(stopped.Err().find("stopped by signal"), std::string::npos) << stopped.Err();
    EXPECT_TRUE(fs::is_empty(stopped.tmp().path()));
}

}  // namespace
