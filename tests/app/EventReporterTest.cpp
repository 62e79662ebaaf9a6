/*
 * Builds a small town, drives it in fixed frames and checks the events an EventReporter hands to
 * its sink. Recorder is that sink: it adds the clock to a copy of the event and appends it to a
 * list, which the tests search by a subset of fields. The fixture attaches its reporter before a
 * stage exists, so recording starts ahead of the round. Tests then place the player by hand and
 * tick, and since events are judged by order and frame, a tick more or less can change what they
 * find.
 */
#include "app/EventReporter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/PlayableCharacter.h"
#include "Scripts/Stage.h"
#include "Scripts/StoredProgress.h"
#include "engine/core/DataPath.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "ostrel/Navigator/GlobalNavigator.h"
#include "support/ScratchDataDir.h"
#include "support/TestWorld.h"
#include "tests/Scripts/Town/TestTown.h"

using namespace engine;
using Json = nlohmann::ordered_json;
using Ostrel::Common::Navigator::GlobalNavigator;
using town_test::RefTo;

namespace {

// Frame length in seconds, also the factor from frame number to expected time: frame 160 must
// carry t = 160 * 0.02 = 3.2.
constexpr double kFrame = 0.02;

// Keeps every event with its clock in the object.
class Recorder : public ringaway_app::EventSink {
public:
    // Stores the clock as plain fields beside the event's own, so a pattern can match "t" and
    // "frame" like any other field.
    void OnGameEvent(double t, int frame, const Json& event) override {
        Json e = event;
        e["t"] = t;
        e["frame"] = frame;
        events.push_back(std::move(e));
    }
    std::vector<Json> events;
};

// Compares the fields named in `expected` and ignores extra ones in the event. A nested value such
// as "scores" must be equal as a whole.
bool Matches(const Json& event, const Json& expected) {
    for (const auto& [key, value] : expected.items()) {
        // Checked first because a const object must not be read at a missing key. It also makes
        // null mean "present and null": {"building", nullptr} fails on an event without that
        // field.
        if (!event.contains(key) || event[key] != value) return false;
    }
    return true;
}

// Index of the first event at or after `from` that has all of `expected`'s fields; -1 if none.
int FindFrom(const std::vector<Json>& events, const Json& expected, int from = 0) {
    for (int i = from; i < static_cast<int>(events.size()); ++i) {
        if (Matches(events[static_cast<std::size_t>(i)], expected)) return i;
    }
    return -1;
}

// Events reach `recorder` through the reporter, so the recorder has to outlive it: it is declared
// first, and TearDown drops the reporter before anything else.
class EventReporterTest : public testing_support::TestWorld {
protected:
    EventReporterTest() : TestWorld(kFrame) {}

    // Input and the random generator are shared by the whole process, so both are put in a known
    // state before a test ticks.
    void SetUp() override {
        Input::Feed().Clear();
        Random::InitState(5);
        data_.emplace("events");
        reporter = std::make_unique<ringaway_app::EventReporter>(recorder);
    }

    // Clears process-wide state that would leak into the next test: the static score callback and
    // the navigator singleton. The data folder goes last.
    void TearDown() override {
        reporter.reset();
        Ditcher::OnAddScore = nullptr;
        GlobalNavigator::Release();
        data_.reset();
    }

    // A stage over one house with one resident and a player standing south of it.
    void MakeStage() {
        // House and player start 50 units apart along z, so no board is rung until a test moves
        // the player.
        house = &town.AddHouse(Vector3(0.0f, 0.0f, 20.0f), 1);
        GameObject* go = Make("Player");
        go->transform()->SetPosition(Vector3(0.0f, 0.0f, -30.0f));
        auto* col = town_test::AddTrigger(go, 0.5f);
        player = go->AddComponent<PlayableCharacter>();
        // RefTo(n) stands for the nth object of the list at the end, counted from 1: here 1 is
        // `col`; in the stage below 1 is the player and 2 the building.
        town_test::Assign(player, {{"_col", RefTo(1)}}, {col});
        auto* stage = Make("Stage")->AddComponent<Stage>();
        town_test::Assign(stage,
                          {{"_playableCharacter", RefTo(1)},
                           {"_buildings", Json::array({RefTo(2)})},
                           {"_roundDuration", 60.0}},
                          {player, house->building});
    }

    Recorder recorder;
    std::unique_ptr<ringaway_app::EventReporter> reporter;
    town_test::TestTown town;
    // This and `player` are null until MakeStage runs.
    town_test::TownHouse* house = nullptr;
    PlayableCharacter* player = nullptr;
    std::optional<testing_support::ScratchDataDir> data_;
};

TEST_F(EventReporterTest, ARingIsToldInTheOrderItHappens) {
    MakeStage();
    TickFor(3.2);  // past "GO!"
    // The resident leaves a player that can't be stunned alone, so this is what lets the chase and
    // the catch happen.
    player->SetCanStun(true);
    player->transform()->SetPosition(house->board->transform()->position());
    // The door is shut at the start too, so IsClosed() alone would end the wait at once. The cap
    // of 3000 frames (60 s) turns a lost resident into a failed assertion, not a hang.
    bool opened = false;
    for (int i = 0; i < 3000 && !(opened && house->building->IsClosed()); ++i) {
        Tick();
        opened = opened || !house->building->IsClosed();
    }
    ASSERT_TRUE(opened && house->building->IsClosed()) << "the resident never got home";
    TickFor(5.0);  // the player's immunity runs out
    const std::vector<Json>& ev = recorder.events;

    // The board is told while the door is still shut and pays the full worth of 3; score and
    // ranking follow, and by the time the door opens the worth has dropped to 1. The null "from"
    // marks a first state with none before it.
    const std::vector<Json> story = {
        {{"ev", "resident"}, {"resident", 1}, {"building", 1}, {"from", nullptr}, {"to", "Sleeping"}},
        {{"ev", "round_start"}, {"stage", 1}},
        {{"ev", "ranking"},
         {"order", {"player"}},
         {"scores", {0}},
         {"player_rank", 1},
         {"names", {{"player", "Player"}}}},
        {{"ev", "board"},
         {"who", "player"},
         {"kind", "player"},
         {"building", 1},
         {"closed", true},
         {"worth", 3},
         {"paid", 3}},
        {{"ev", "score"}, {"who", "player"}, {"amount", 3}, {"score", 3}},
        {{"ev", "ranking"}, {"order", {"player"}}, {"scores", {3}}, {"player_rank", 1}},
        {{"ev", "door"}, {"building", 1}, {"open", true}, {"worth", 1}},
        {{"ev", "resident"}, {"resident", 1}, {"building", 1}, {"from", "Sleeping"}, {"to", "Clueless"}},
        {{"ev", "resident"}, {"resident", 1}, {"from", "Clueless"}, {"to", "Chasing"}},
        {{"ev", "resident"}, {"resident", 1}, {"from", "Chasing"}, {"to", "Catching"}},
        {{"ev", "catch"}, {"resident", 1}, {"target", "player"}},
        {{"ev", "stun"}, {"who", "player"}, {"phase", "begin"}, {"cause", "catch"}},
        {{"ev", "resident"}, {"resident", 1}, {"from", "Catching"}, {"to", "Clueless"}},
        {{"ev", "stun"}, {"who", "player"}, {"phase", "free"}, {"cause", "catch"}},
        {{"ev", "stun"}, {"who", "player"}, {"phase", "stunnable"}, {"cause", "catch"}},
    };
    // The search resumes one past the last hit, so the steps must come in this order, but other
    // events may lie between them.
    int at = 0;
    for (const Json& step : story) {
        const int found = FindFrom(ev, step, at);
        ASSERT_GE(found, 0) << "missing after event " << at << ": " << step.dump();
        at = found + 1;
    }
    // Getting home: asleep, the worth back up, then the door shuts.
    const int home = FindFrom(ev, {{"ev", "home"}, {"building", 1}, {"resident", 1}, {"worth", 3}});
    // Greater than 0, not at least 0, because the event just before is read next.
    ASSERT_GT(home, 0);
    // Direct neighbours are checked here, unlike in the story above: nothing may come between
    // falling asleep, coming home and the door.
    EXPECT_TRUE(Matches(ev[static_cast<std::size_t>(home - 1)],
                        {{"ev", "resident"}, {"resident", 1}, {"from", "Clueless"}, {"to", "Sleeping"}}));
    ASSERT_LT(home + 1, static_cast<int>(ev.size()));
    EXPECT_TRUE(Matches(ev[static_cast<std::size_t>(home + 1)],
                        {{"ev", "door"}, {"building", 1}, {"open", false}, {"worth", 3}}));

    // The first mention (the standings at "GO!") named the player; nothing repeats it.
    int named = 0;
    for (const Json& e : ev) named += e.contains("name") || e.contains("names") ? 1 : 0;
    EXPECT_EQ(named, 1);
    // No scene was loaded: the clock is the engine's, and fixed steps keep pace with frames here.
    for (std::size_t i = 0; i < ev.size(); ++i) {
        EXPECT_NEAR(ev[i]["t"].get<double>(), ev[i]["frame"].get<int>() * kFrame, 1e-9) << ev[i].dump();
        if (i > 0) {
            EXPECT_GE(ev[i]["frame"].get<int>(), ev[i - 1]["frame"].get<int>());
        }
    }
}

TEST_F(EventReporterTest, OutsideARosterNothingIsNamedAndASceneLoadRestartsTheClock) {
    SceneManager::SetBuildList({"boot", "town"});
    // Reports success without making any object, so the load itself adds nothing to the town.
    SceneManager::SetLoader([](Scene, int, std::string&) { return true; });
    Tick(10);
    SceneManager::LoadScene(1);
    Tick();
    ASSERT_FALSE(recorder.events.empty());
    // Ten frames ran before the load, so it is told in frame 11; the time is back at 0 while the
    // frame count runs on.
    EXPECT_TRUE(Matches(recorder.events.back(), {{"ev", "scene"}, {"index", 1}, {"t", 0.0}, {"frame", 11}}));

    // The round's house and prankster, but no stage: no roster.
    town_test::TownHouse& h = town.AddHouse(Vector3(0.0f, 0.0f, 20.0f), 1);
    town.InitPlaces();
    town_test::StandingDitcher* d = town.MakeDitcher("Stranger", Vector3(0.0f, 0.0f, -30.0f));
    Tick(4);
    // Drops what the first four frames told, so indices 0 and 1 below belong to the ring.
    recorder.events.clear();
    d->transform()->SetPosition(h.board->transform()->position());
    Tick();
    ASSERT_GE(recorder.events.size(), 2u);
    EXPECT_TRUE(Matches(recorder.events[0], {{"ev", "board"}, {"who", "unknown"}, {"kind", "player"},
                                             {"building", nullptr}, {"worth", 3}, {"paid", 3}}));
    EXPECT_FALSE(recorder.events[0].contains("name"));
    EXPECT_TRUE(Matches(recorder.events[1], {{"ev", "score"}, {"who", "unknown"}, {"amount", 3}, {"score", 3}}));
    // Four settling frames and the ring's own make five since the load: 5 * 0.02 = 0.1 s.
    EXPECT_NEAR(recorder.events[1]["t"].get<double>(), 5 * kFrame, 1e-9);
    TickFor(2.0);
    EXPECT_GE(FindFrom(recorder.events, {{"ev", "resident"}, {"resident", nullptr}, {"building", nullptr},
                                         {"from", "Sleeping"}, {"to", "Clueless"}}),
              0);
    // Loader and build list are static and would otherwise carry over into later tests.
    SceneManager::SetLoader(nullptr);
    SceneManager::SetBuildList({});
}


// The round ends 0.1 s into a resident's kick at the player: the kick still
// lands, but nothing gives the player movement, stunnability or score again.
TEST_F(EventReporterTest, AKickLandingAfterTheRoundEndsGivesThePlayerNothingBack) {
    MakeStage();
    Stage* stage = Object::FindObjectOfType<Stage>();
    town_test::Assign(stage, {{"_roundDuration", 4.0}});
    TickFor(3.1);  // past "GO!"
    Input::Feed().PressPointer(0);  // the first touch: play begins
    Tick();
    Input::Feed().ReleasePointer(0);
    ASSERT_TRUE(stage->IsPlaying());
    // Ring, then wait one step off the board where the resident will stand; unseen until stunnable.
    const Vector3 board = house->board->transform()->position();
    player->transform()->SetPosition(board);
    Tick();
    player->transform()->SetPosition(board + Vector3(0.8f, 0.0f, 0.0f));
    // Being unstunnable holds the resident back until the timing below is right.
    player->SetCanStun(false);
    Resident* resident = house->residents[0];
    while (stage->RoundTimer() > 0.1f + 2.5f * static_cast<float>(kFrame)) Tick();
    ASSERT_TRUE(resident->IsClueless()) << "the resident waits by its board";
    // The wait stopped at or under 0.1 + 2.5 * 0.02 = 0.15 s on the round timer, which leaves the
    // resident about two frames to start the kick near 0.1 s.
    player->SetCanStun(true);
    while (!resident->IsCatching() && stage->IsStarted()) Tick();
    // The loop above also stops when the round ends, so this tells a started kick from a missed
    // one.
    ASSERT_TRUE(resident->IsCatching());
    const float kickAt = stage->RoundTimer();
    EXPECT_NEAR(kickAt, 0.1f, 0.03f);
    while (stage->IsStarted()) Tick();
    // Baseline taken after the end; the attempts below must leave it as it is.
    const int scoreAtEnd = player->Score();
    const int ended = FindFrom(recorder.events, {{"ev", "round_end"}});
    ASSERT_GE(ended, 0);

    TickFor(6.0);  // past the catch, its stun and the immunity that would follow
    ASSERT_GE(FindFrom(recorder.events, {{"ev", "catch"}, {"target", "player"}}, ended), 0)
        << "the kick still lands";
    EXPECT_FALSE(player->IsMovable());
    EXPECT_FALSE(player->CanStun());
    player->SetCanStun(true);
    EXPECT_FALSE(player->CanStun());
    player->AddScore(5);
    player->transform()->SetPosition(board);  // the board pays nothing now
    Tick(3);
    EXPECT_EQ(player->Score(), scoreAtEnd);
    EXPECT_EQ(PlayerPrefs::GetInt(StoredProgress::SCORE_KEY, -1), scoreAtEnd);
    for (int i = ended; i < static_cast<int>(recorder.events.size()); ++i) {
        const Json& e = recorder.events[static_cast<std::size_t>(i)];
        EXPECT_FALSE(Matches(e, {{"ev", "score"}, {"who", "player"}})) << e.dump();
        EXPECT_FALSE(Matches(e, {{"ev", "stun"}, {"who", "player"}, {"phase", "free"}})) << e.dump();
        EXPECT_FALSE(Matches(e, {{"ev", "stun"}, {"who", "player"}, {"phase", "stunnable"}})) << e.dump();
        // A board may still be told after the end, but with nothing paid.
        if (Matches(e, {{"ev", "board"}, {"who", "player"}})) {
            EXPECT_EQ(e["paid"], 0) << e.dump();
        }
    }
}

// The first touch is told as "play"; the end tells the final standings.
TEST_F(EventReporterTest, PlayAndTheFinalStandingsAreTold) {
    MakeStage();
    Stage* stage = Object::FindObjectOfType<Stage>();
    town_test::Assign(stage, {{"_roundDuration", 1.0}});
    TickFor(3.5);
    EXPECT_EQ(FindFrom(recorder.events, {{"ev", "play"}}), -1) << "no touch yet";
    Input::Feed().PressPointer(0);
    Tick();
    Input::Feed().ReleasePointer(0);
    const int play = FindFrom(recorder.events, {{"ev", "play"}});
    ASSERT_GE(play, 0);
    EXPECT_EQ(recorder.events[static_cast<std::size_t>(play)]["frame"], Time::frameCount());
    // Scored while the round is running, so the 4 has to show in both the standings and
    // player_score.
    player->AddScore(4);
    while (stage->IsStarted()) Tick();
    const int end = FindFrom(recorder.events, {{"ev", "round_end"}});
    ASSERT_GE(end, 0);
    EXPECT_TRUE(Matches(recorder.events[static_cast<std::size_t>(end)],
                        {{"order", {"player"}}, {"scores", {4}}, {"player_score", 4}}));
}

// A bump stun names the prankster bumped into.
TEST_F(EventReporterTest, ABumpStunNamesTheOtherPrankster) {
    MakeStage();
    town_test::StandingDitcher* other = town.MakeDitcher("Other", Vector3(20.0f, 0.0f, -30.0f));
    // With 2 points against the player's 0, the other one wins the bump and the player is stunned.
    other->AddScore(2);
    TickFor(3.2);
    player->SetCanStun(true);
    player->transform()->SetPosition(other->transform()->position());
    Tick(2);
    const int stun = FindFrom(recorder.events, {{"ev", "stun"}, {"who", "player"}, {"phase", "begin"}});
    ASSERT_GE(stun, 0);
    // MakeStage gives the stage the player alone, so the other prankster is not in its roster and
    // is told as "unknown".
    EXPECT_TRUE(Matches(recorder.events[static_cast<std::size_t>(stun)], {{"cause", "bump"}, {"by", "unknown"}}));
    EXPECT_EQ(FindFrom(recorder.events, {{"ev", "stun"}, {"who", "unknown"}}), -1)
        << "the higher score is not stunned";
}

// A reporter started in the middle of a round takes its roster from the live
// stage and names each prankster on its own first mention.
TEST_F(EventReporterTest, AReporterStartedDuringARoundNumbersTheLiveStage) {
    MakeStage();
    TickFor(3.2);
    Recorder late;
    // Declared after `late`, so it is destroyed before the sink it writes to. Both reporters hear
    // the same ring, but this one has not named anybody yet.
    ringaway_app::EventReporter lateReporter(late);
    player->transform()->SetPosition(house->board->transform()->position());
    Tick();
    ASSERT_FALSE(late.events.empty());
    EXPECT_TRUE(Matches(late.events[0], {{"ev", "board"}, {"who", "player"}, {"name", "Player"}, {"building", 1},
                                         {"worth", 3}, {"paid", 3}}))
        << late.events[0].dump();
    const int board = FindFrom(recorder.events, {{"ev", "board"}});
    ASSERT_GE(board, 0);
    EXPECT_FALSE(recorder.events[static_cast<std::size_t>(board)].contains("name")) << "named at \"GO!\" already";
}

}  // namespace
