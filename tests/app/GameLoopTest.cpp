// Whole headless loops of the shipped game (boot -> title -> a stage ->
// results -> boot) from the scene files, driven by the autopilot's finger.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Autopilot.h"
#include "app/EventLog.h"
#include "app/GameRunner.h"
#include "Scripts/StoredProgress.h"
#include "engine/core/DataPath.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "ostrel/Navigator/GlobalNavigator.h"
#include "ostrel/ResolutionChecker.h"
#include "support/TestWorld.h"

using namespace engine;
using ringaway_app::GameRunner;

namespace {

// What is kept of a loop after its engine is gone; `rounds` stays empty if the game could not
// start.
struct Outcome {
    bool started = false;
    int loops = 0;
    std::vector<GameRunner::Round> rounds;
    std::vector<std::string> errors;
    int storedStage = 0;
    int storedScore = 0;
};

// The process id keeps test processes running at the same time apart; within one process the same
// `what` gives the same path.
std::filesystem::path Scratch(const std::string& what) {
    return std::filesystem::temp_directory_path() / ("ringaway-loop-" + std::to_string(::getpid()) + "-" + what);
}

// One loop from a fresh data folder holding `storedStage` (0: nothing stored).
Outcome PlayLoop(int seed, int storedStage, const std::filesystem::path& events = {}) {
    Outcome out;
    const std::filesystem::path data = Scratch("data");
    // Removes what an earlier run may have left, so no old stage or score leaks in.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    DataPath::Set(data);
    // Has to follow DataPath::Set, so that the preferences come from the new folder.
    PlayerPrefs::Reload();
    if (storedStage > 0) PlayerPrefs::SetInt(StoredProgress::STAGE_KEY, storedStage);
    // Outlives the inner block, so errors logged while the engine and runner are destroyed are
    // caught too.
    testing_support::LogCapture log;
    {
        // Seeded before anything is built, since the same seed must lead to the same loop.
        Random::InitState(seed);
        Engine engine;
        GameRunner::UseHeadlessScreen(engine, 450, 800);
        ringaway_app::EventLog eventLog;
        std::string error;
        if (!events.empty()) {
            EXPECT_TRUE(eventLog.Open(events, error)) << error;
        }
        GameRunner runner;
        out.started = runner.Start(error);
        EXPECT_TRUE(out.started) << error;
        if (out.started) {
            ringaway_app::Autopilot autopilot;
            // One loop in frames of 1/60 s; the cap of 60 * 400 = 24000 frames (400 s of game
            // time) stops a loop that does not finish.
            runner.PlayHeadless(engine, autopilot, 1, 1.0 / 60.0, 60 * 400);
        }
        out.loops = runner.loopsFinished();
        out.rounds = runner.rounds();
        eventLog.Close();
        Ostrel::Common::Navigator::GlobalNavigator::Release();
        Ostrel::Common::ResolutionChecker::Release();
    }
    for (const auto& line : log.lines()) {
        if (line.type == LogType::Error || line.type == LogType::Exception) out.errors.push_back(line.text);
    }
    // Read before the data path is reset and the folder removed, since the values belong to that
    // folder.
    out.storedStage = StoredProgress::Stage();
    out.storedScore = StoredProgress::Score();
    // These settings are process-wide, so they are put back for the next loop.
    NavMesh::ResetAreas();
    LayerMask::ResetLayerNames();
    Physics::ResetSettings();
    Screen::Reset();
    DataPath::Reset();
    PlayerPrefs::Reload();
    std::filesystem::remove_all(data);
    return out;
}

// Binary mode keeps line ends as written, so logs are compared byte for byte. A file that can't be
// opened gives an empty string.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(GameLoopTest, EachStageScenePlaysAWholeLoopWithoutErrors) {
    struct Case {
        int stored;  // stored stage number before the loop
        int scene;   // the stage scene the title opens for it
    };
    // The rows fit scene = 2 + stored % 3: 3 gives 2, 1 gives 3 and 2 gives 4.
    for (const Case c : {Case{3, 2}, Case{1, 3}, Case{2, 4}}) {
        SCOPED_TRACE("stage scene " + std::to_string(c.scene));
        Outcome o = PlayLoop(7, c.stored);
        ASSERT_TRUE(o.started);
        EXPECT_EQ(o.loops, 1);
        ASSERT_EQ(o.rounds.size(), 1u);
        const GameRunner::Round& round = o.rounds[0];
        EXPECT_EQ(round.scene, c.scene);
        EXPECT_EQ(round.stage, c.stored);
        ASSERT_EQ(round.standings.size(), 5u) << "the player and four bots";
        // The -1 marks a player missing from the standings, which the check for at least 0 then
        // catches.
        int playerScore = -1, total = 0;
        for (std::size_t i = 0; i < round.standings.size(); ++i) {
            const auto& s = round.standings[i];
            // Ranks count from 1 in list order, so equal scores still get different ranks.
            EXPECT_EQ(s.rank, static_cast<int>(i) + 1);
            if (i > 0) {
                EXPECT_GE(round.standings[i - 1].score, s.score) << "best first";
            }
            if (s.name == "Player") playerScore = s.score;
            total += s.score;
        }
        EXPECT_GE(playerScore, 0);
        EXPECT_GT(total, 0) << "somebody rang a bell";
        // Finishing a round moves the stored stage on by one, so 3 becomes 4.
        EXPECT_EQ(o.storedStage, c.stored + 1);
        EXPECT_EQ(o.storedScore, playerScore);
        for (const std::string& e : o.errors) ADD_FAILURE() << "logged: " << e;
    }
}

TEST(GameLoopTest, TheSameSeedWritesTheSameEventLogAndAnotherSeedAnother) {
    const std::filesystem::path a = Scratch("a.jsonl"), b = Scratch("b.jsonl"), c = Scratch("c.jsonl");
    PlayLoop(21, 0, a);
    PlayLoop(21, 0, b);
    PlayLoop(22, 0, c);
    const std::string first = ReadAll(a);
    // Each line holds one event, so counting line ends counts events.
    EXPECT_GT(std::count(first.begin(), first.end(), '\n'), 100);
    EXPECT_NE(first.find("\"ev\":\"round_end\""), std::string::npos);
    // Compared as a bool, so a failure does not print both logs in full.
    EXPECT_TRUE(first == ReadAll(b)) << "same seed, different log";
    // The results screen tells the scores its cards read a second after the end: the
    // same order as the final standings, nobody lower.
    nlohmann::json end, results;
    std::istringstream lines(first);
    for (std::string line; std::getline(lines, line);) {
        nlohmann::json e = nlohmann::json::parse(line);
        // `end` and `results` stay null until their event turns up, which is_object() checks
        // below.
        if (e["ev"] == "round_end") end = e;
        if (e["ev"] == "results") results = e;
    }
    ASSERT_TRUE(end.is_object() && results.is_object());
    EXPECT_EQ(results["order"], end["order"]);
    ASSERT_EQ(results["scores"].size(), end["scores"].size());
    for (std::size_t i = 0; i < end["scores"].size(); ++i) {
        EXPECT_GE(results["scores"][i].get<int>(), end["scores"][i].get<int>());
    }
    // The tolerance leaves room for one frame of 1/60 s, about 0.017.
    EXPECT_NEAR(results["t"].get<double>() - end["t"].get<double>(), 1.0, 0.02);
    EXPECT_FALSE(first == ReadAll(c)) << "another seed, the same log";
    for (const auto& f : {a, b, c}) std::filesystem::remove(f);
}

}  // namespace
