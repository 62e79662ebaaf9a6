/*
 * Checks the event log by playing a real stage round on the saved town and reading back the JSON
 * lines it wrote. PlayTown sets up a fresh data folder, loads the town, puts in a playable
 * character and a Stage, ticks through the round and returns scores, names, positions and stored
 * progress. The tests compare those with the log and compare runs with and without logging. Prefs,
 * data path, names and handlers are shared by the whole process, so PlayTown restores them before
 * it returns.
 */
#include "app/EventLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/Building.h"
#include "Scripts/FakePlayer/FakePlayer.h"
#include "Scripts/HidingPlace.h"
#include "Scripts/PlayableCharacter.h"
#include "Scripts/Stage.h"
#include "Scripts/StoredProgress.h"
#include "engine/core/DataPath.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneDocument.h"
#include "engine/input/Input.h"
#include "ostrel/Navigator/GlobalNavigator.h"
#include "support/TestWorld.h"
#include "tests/Scripts/Town/TestTown.h"

using namespace engine;
using Json = nlohmann::ordered_json;
using ringaway_app::EventLog;
using town_test::RefTo;

namespace {

constexpr float kRoundSeconds = 40.0f;
// At 0.02 s a frame this is 44 s, which leaves 4 s around the 40 s round.
constexpr int kFrames = 2200;  // the countdown, the round and a second of results

// The process id and the test's name keep runs side by side from sharing a folder. It must be
// called from within a running test, since current_test_info() is null otherwise.
std::filesystem::path TempDir(const std::string& what) {
    return std::filesystem::temp_directory_path() /
           ("ringaway-eventlog-" + std::to_string(::getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + what);
}

// Binary mode keeps the bytes as they are for the exact comparisons. A file that cannot be opened
// gives an empty string, so callers check for that where it matters.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Keyed by the ids that the log uses ("player", "bot1", "bot2"), so its events can be looked up
// here directly.
struct Outcome {
    std::map<std::string, int> scores;        // by who
    std::map<std::string, std::string> names;  // by who
    std::vector<Vector3> positions;            // player, then the bots
    int storedStage = 0;
    int storedScore = 0;
};

// A round of the test town's scene document under a stage with the player and
// both bots, logged to `log` unless it is empty. Prefs start fresh every time.
Outcome PlayTown(int seed, const std::filesystem::path& log) {
    Outcome out;
    testing_support::LogCapture quiet;
    const std::filesystem::path data = TempDir("data");
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    // The path has to be switched before Reload, so that the prefs are read from the new, empty
    // folder and the stage starts at 1.
    DataPath::Set(data);
    PlayerPrefs::Reload();
    Input::Feed().Clear();
    {
        Engine engine;
        town_test::LoadTownFile();
        std::string error;

        // The document's standing prankster makes way for the real player.
        auto* standing = Object::FindObjectOfType<town_test::StandingDitcher>();
        GameObject* go = GameObject::Create("Player");
        if (standing != nullptr) {
            go->transform()->SetPosition(standing->transform()->position());
            // The position is copied first, and the object is gone at once, so the town never
            // holds two players while the stage is set up.
            Object::DestroyImmediate(standing->gameObject());
        }
        auto* col = town_test::AddTrigger(go, 0.5f);
        auto* player = go->AddComponent<PlayableCharacter>();
        town_test::Assign(player, {{"_col", RefTo(1)}}, {col});

        // The player is reference 1. Each call to `list` appends to the same vector, so numbers
        // run on: with two bots they are 2 and 3, and the buildings start at 4. The calls must
        // therefore finish before Assign gets `refs`.
        std::vector<Object*> refs{player};
        auto list = [&refs](const auto& objects) {
            nlohmann::json out = nlohmann::json::array();
            for (Object* o : objects) {
                refs.push_back(o);
                out.push_back(RefTo(static_cast<int>(refs.size())));
            }
            return out;
        };
        // Kept in a variable because its order also decides which bot is "bot1" in the results
        // below; it is the same order the stage receives.
        const std::vector<FakePlayer*> bots = Object::FindObjectsOfType<FakePlayer>();
        const nlohmann::json botRefs = list(bots);
        const nlohmann::json buildingRefs = list(Object::FindObjectsOfType<Building>());
        const nlohmann::json hidingRefs = list(Object::FindObjectsOfType<HidingPlace>());
        auto* stage = GameObject::Create("Stage")->AddComponent<Stage>();
        town_test::Assign(stage,
                          {{"_playableCharacter", RefTo(1)},
                           {"_fakePlayers", botRefs},
                           {"_buildings", buildingRefs},
                           {"_hidingPlaces", hidingRefs},
                           {"_roundDuration", kRoundSeconds}},
                          refs);

        // The last step before the log opens and the frames run, so setting up the scene has no
        // influence on the draws.
        Random::InitState(seed);
        // Declared inside the engine's scope and after it, so the log is destroyed first.
        EventLog events;
        if (!log.empty()) {
            EXPECT_TRUE(events.Open(log, error)) << error;
        }
        for (int i = 0; i < kFrames; ++i) engine.Tick(0.02);
        // Expected to succeed for the silent run too, where the log was never opened.
        EXPECT_TRUE(events.Close());

        out.scores["player"] = player->Score();
        out.names["player"] = "Player";
        out.positions.push_back(player->transform()->position());
        for (std::size_t i = 0; i < bots.size(); ++i) {
            const std::string who = "bot" + std::to_string(i + 1);
            out.scores[who] = bots[i]->Score();
            out.names[who] = EnumName(bots[i]->Name());
            out.positions.push_back(bots[i]->transform()->position());
        }
        NavMesh::ResetAreas();
        LayerMask::ResetLayerNames();
    }
    // Read after the engine has gone but before the data path goes back, while the prefs still
    // belong to this run's folder.
    out.storedStage = StoredProgress::Stage();
    out.storedScore = StoredProgress::Score();
    // Static handlers and the navigator outlive the engine; clearing them lets the next call start
    // like the first.
    Ditcher::OnAddScore = nullptr;
    Ostrel::Common::Navigator::GlobalNavigator::Release();
    DataPath::Reset();
    // Reload follows Reset, so the prefs in memory no longer hold values from the folder about to
    // be removed.
    PlayerPrefs::Reload();
    std::error_code ec;
    // With an error code a failed clean-up does not throw, so it cannot spoil the result.
    std::filesystem::remove_all(data, ec);
    return out;
}

// Every prankster an event names: "who", "target" or the standings.
std::vector<std::string> Mentions(const Json& e) {
    std::vector<std::string> out;
    for (const char* key : {"who", "target"}) {
        // Values that are not strings are skipped. A prankster named twice in one event is listed
        // twice, which the caller's set handles.
        if (e.contains(key) && e[key].is_string()) out.push_back(e[key].get<std::string>());
    }
    if (e.contains("order")) {
        for (const Json& who : e["order"]) out.push_back(who.get<std::string>());
    }
    return out;
}

// Three runs share seed 42: two logged, whose files must match byte for byte, and one silent,
// whose outcome must match the logged one. The log is then read back and its sums are checked
// against the scores in the game.
TEST(EventLogTest, ARoundLogsTheSameBytesEveryTimeAndEveryPointComesFromABoard) {
    const std::filesystem::path dir = TempDir("logs");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const Outcome logged = PlayTown(42, dir / "a.jsonl");
    const Outcome again = PlayTown(42, dir / "b.jsonl");
    const Outcome silent = PlayTown(42, {});
    const std::string bytes = ReadAll(dir / "a.jsonl");
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes, ReadAll(dir / "b.jsonl"));

    // Logging only watches.
    EXPECT_EQ(logged.scores, silent.scores);
    EXPECT_EQ(logged.positions, silent.positions);
    EXPECT_EQ(logged.storedScore, silent.storedScore);
    EXPECT_EQ(logged.storedStage, 2);

    // Fixes the start of a line: time with four decimals, frame, event name, in that order, as in
    // {"t":12.3400,"frame":617,"ev":"score", followed by a comma or the closing brace.
    const std::regex head(R"(^\{"t":\d+\.\d{4},"frame":\d+,"ev":"[a-z_]+"(,|\}$))");
    std::vector<Json> ev;
    std::istringstream lines(bytes);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(std::regex_search(line, head)) << line;
        ev.push_back(Json::parse(line));
    }
    std::map<std::string, int> sums;
    std::set<std::string> named;
    int botRings = 0;
    int roundEnds = 0;
    for (std::size_t i = 0; i < ev.size(); ++i) {
        const Json& e = ev[i];
        if (e["ev"] == "score") {
            sums[e["who"].get<std::string>()] += e["amount"].get<int>();
            ASSERT_GT(i, 0u);
            // The board event has to be the line directly before its score event, with the same
            // prankster and amount. The assertion above keeps i - 1 from wrapping below zero.
            const Json& board = ev[i - 1];
            EXPECT_EQ(board["ev"], "board") << e.dump();
            EXPECT_EQ(board["who"], e["who"]);
            EXPECT_EQ(board["paid"], e["amount"]);
        }
        if (e["ev"] == "board" && e["kind"] == "bot") ++botRings;
        if (e["ev"] == "round_end") {
            ++roundEnds;
            EXPECT_EQ(e["player_score"], logged.scores.at("player"));
            EXPECT_EQ(e["stage_before"], 1);
            EXPECT_EQ(e["stage_after"], 2);
            EXPECT_EQ(e["score_after"], logged.storedScore);
        }
        // A prankster's display name comes with its first mention, once.
        for (const std::string& who : Mentions(e)) {
            // insert reports true only when the id was not in the set yet, which marks the first
            // mention.
            const bool first = named.insert(who).second;
            Json name;
            if (e.contains("name")) name = e["name"];
            // An event carries either a single "name" or a "names" object keyed by id. If neither
            // gives one, `name` stays null and the comparison below fails.
            if (e.contains("names")) name = e["names"].value(who, Json());
            if (first) {
                EXPECT_EQ(name, logged.names.at(who)) << e.dump();
            } else if (e.contains("names")) {
                // A later "names" object may still introduce someone else, so only this
                // prankster's id must be missing from it.
                EXPECT_FALSE(e["names"].contains(who)) << e.dump();
            }
        }
    }
    EXPECT_GT(botRings, 0);
    EXPECT_EQ(roundEnds, 1);
    EXPECT_EQ(named.size(), logged.scores.size());
    // sums[who] creates a zero for a prankster without score events, so a score of 0 matches.
    for (const auto& [who, score] : logged.scores) EXPECT_EQ(sums[who], score) << who;
    std::filesystem::remove_all(dir);
}

TEST(EventLogTest, AnUnopenablePathIsAClearErrorAndLeavesTheOpenLogListening) {
    const std::filesystem::path dir = TempDir("logs");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    EventLog good;
    std::string error;
    ASSERT_TRUE(good.Open(dir / "events.jsonl", error)) << error;

    EventLog bad;
    // The parent folder does not exist, so the file cannot be created.
    const std::filesystem::path missing = dir / "no-such-folder" / "events.jsonl";
    EXPECT_FALSE(bad.Open(missing, error));
    // The message must contain the full path, so that a user can see which file was meant.
    EXPECT_NE(error.find(missing.string()), std::string::npos) << error;
    EXPECT_FALSE(bad.IsOpen());

    // Both logs exist while this is raised: the one that failed to open must count nothing, and
    // the open one must write its line.
    Stage::RoundStarted.Invoke(3, 2);
    EXPECT_EQ(bad.LineCount(), 0u);
    EXPECT_TRUE(good.Close());
    Stage::RoundStarted.Invoke(4, 3);  // closed: not listening any more
    // The count survives Close, and the second event has not added to it.
    EXPECT_EQ(good.LineCount(), 1u);
    // No engine ticks in this test, so time and frame are zero; 3 and 2 are the arguments of the
    // first Invoke.
    EXPECT_EQ(ReadAll(dir / "events.jsonl"),
              "{\"t\":0.0000,\"frame\":0,\"ev\":\"round_start\",\"stage\":3,\"scene\":2}\n");
    std::filesystem::remove_all(dir);
}

}  // namespace
