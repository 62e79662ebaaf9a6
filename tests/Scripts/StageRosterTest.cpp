/*
 * Plays a short round with the player and five bots and checks what the stage does with them:
 * arrows and panel at the start, the order of the standings as scores come in, and the sequence
 * from the end of the clock to the reload. The fixture writes navigator units before the navigator
 * starts, then builds the scene objects and hands them to the stage by reference number. Tests
 * first tick to kGoFrame when they need the round running. Time moves in quarter seconds, so
 * delays are counted in frames.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Nimbrel/Game/Scripts/FieldSetting/UI/IngameView.h"
#include "Nimbrel/Game/Scripts/FieldSetting/UI/RankingView.h"
#include "Scripts/FakePlayer/FakePlayer.h"
#include "Scripts/PlayableCharacter.h"
#include "Scripts/Stage.h"
#include "Scripts/Tracker.h"
#include "Scripts/StoredProgress.h"
#include "engine/core/DataPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "ostrel/Navigator/GlobalNavigator.h"
#include "support/TestWorld.h"
#include "tests/Scripts/SceneFields.h"
#include "tests/Scripts/Town/TestTown.h"
#include "tests/ostrel/Navigator/NavigatorTestSupport.h"

using namespace engine;
using Ostrel::Common::Navigator::ENavigator;
using Ostrel::Common::Navigator::GlobalNavigator;
using scripts_test::AssignFields;

namespace {

constexpr double kFrame = 0.25;
// 13 frames of 0.25 s are 3.25 s, by which time the opening countdown is over and the round is
// running.
constexpr int kGoFrame = 13;
constexpr int kBots = 5;

class StageRosterTest : public testing_support::TestWorld {
protected:
    // An earlier navigator is released first, and the unit files must exist before Init. `assets`
    // is a member, so it is ready before this body runs.
    StageRosterTest() : TestWorld(kFrame) {
        GlobalNavigator::Release();
        assets.WriteUnit("FakePlayer1");
        // Slot 2 holds a unit of another kind; slots 3 and 4 have none.
        assets.Write("Navigator/NavigatorUnit_FakePlayer2.json", R"({"objects": [
  {"id": 1, "name": "NavigatorUnit_FakePlayer2", "components": [
    {"id": 2, "type": "Ostrel::Common::Navigator::NavigatorUnit_Default",
     "fields": {"_navigatorType": "FakePlayer2"}}]}]})");
        GlobalNavigator::Init();
    }
    // Runs before the members are destroyed, so the navigator is gone before its temporary assets
    // are.
    ~StageRosterTest() override { GlobalNavigator::Release(); }

    void SetUp() override {
        Input::Feed().Clear();
        // A fixed seed makes random choices the same on each run.
        Random::InitState(7);
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("ringaway_roster_test_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        DataPath::Set(dataDir_);
        PlayerPrefs::Reload();

        auto* labelRtf = Make("PlayerLabel")->AddComponent<RectTransform>();
        player = Make("Player")->AddComponent<PlayableCharacter>();
        AssignFields(player, {}, {{"_rtf", labelRtf}});
        auto* rig = Make("Rig")->AddComponent<Tracker>();
        rig->ChangeTarget(player->transform());
        banner = Make("StartTimer")->AddComponent<TextLabel>();
        GameObject* clockPanel = Make("ClockPanel");
        GameObject* clockGo = Make("Clock");
        clockGo->transform()->SetParent(clockPanel->transform(), false);
        auto* clock = clockGo->AddComponent<TextLabel>();
        panel = Make("Panel")->AddComponent<Tarvick::Field::IngameView>();
        results = Make("Results")->AddComponent<Tarvick::Field::RankingView>();

        nlohmann::json botRefs = nlohmann::json::array();
        // A reference number is the position in this list counted from 1, so the order must match
        // the RefTo calls below: player 1, rig 2, up to results 6.
        std::vector<Object*> refs{player, rig, banner, clock, panel, results};
        for (int i = 0; i < kBots; ++i) {
            FakePlayer* bot = town.MakeBot("Bot" + std::to_string(i),
                                           Vector3(-30.0f + 12.0f * static_cast<float>(i), 0.0f, 30.0f), 0.0f);
            bots.push_back(bot);
            refs.push_back(bot);
            // Taken after the push, so the size is the bot's own number: the first bot is the
            // seventh entry and gets 7.
            botRefs.push_back(town_test::RefTo(static_cast<int>(refs.size())));
        }
        stage = Make("Stage")->AddComponent<Stage>();
        // The round lasts 2 s, which is 8 frames.
        town_test::Assign(stage,
                          {{"_playableCharacter", town_test::RefTo(1)},
                           {"_playerTracker", town_test::RefTo(2)},
                           {"_startTimerTmp", town_test::RefTo(3)},
                           {"_timerTmp", town_test::RefTo(4)},
                           {"_rankView", town_test::RefTo(5)},
                           {"_finishRankView", town_test::RefTo(6)},
                           {"_fakePlayers", botRefs},
                           {"_roundDuration", 2.0}},
                          refs);
    }

    void TearDown() override {
        // The score callback is static and would outlive this test's stage, so it is cleared
        // before the next test.
        Ditcher::OnAddScore = nullptr;
        Input::Feed().Clear();
        DataPath::Reset();
        PlayerPrefs::Reload();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    // Unwraps the references into plain pointers, so that an order can be compared with a literal
    // list.
    std::vector<Ditcher*> Order() const {
        std::vector<Ditcher*> out;
        for (const Ref<Ditcher>& d : stage->Ranking()) out.push_back(d.get());
        return out;
    }

    navigator_test::TempAssets assets;
    town_test::TestTown town;
    Stage* stage = nullptr;
    PlayableCharacter* player = nullptr;
    TextLabel* banner = nullptr;
    Tarvick::Field::IngameView* panel = nullptr;
    Tarvick::Field::RankingView* results = nullptr;
    std::vector<FakePlayer*> bots;
    std::filesystem::path dataDir_;
};

TEST_F(StageRosterTest, BotsGetArrowsOnlyFromTheirOwnKindOfUnit) {
    Tick();
    for (FakePlayer* bot : bots) EXPECT_NE(bot->Name(), EFakeDitcherName::Unnamed);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(results->gameObject()->activeSelf());
    // The panel object is still inactive here, yet it already reports playing; it is shown only at
    // kGoFrame.
    EXPECT_TRUE(panel->IsPlaying());
    // Only slot 1 has a unit of the matching kind. A unit of another kind in slot 2 and an absent
    // one in slot 3 both leave their bot without an arrow, and without an error.
    EXPECT_TRUE(GlobalNavigator::IsPlaying(ENavigator::FakePlayer1));
    EXPECT_FALSE(GlobalNavigator::IsPlaying(ENavigator::FakePlayer2));
    EXPECT_FALSE(GlobalNavigator::IsPlaying(ENavigator::FakePlayer3));
    // One frame has already run, so 12 more reach kGoFrame.
    Tick(kGoFrame - 1);
    EXPECT_TRUE(GlobalNavigator::IsVisible());
    EXPECT_TRUE(panel->gameObject()->activeSelf());
}

TEST_F(StageRosterTest, StandingsOrderByScoreWithTiesToTheEarlier) {
    Tick(kGoFrame);
    auto b = [this](int i) -> Ditcher* { return bots[static_cast<std::size_t>(i)]; };
    // With all scores at zero the order is the player, then the bots as listed in the stage.
    EXPECT_EQ(Order(), (std::vector<Ditcher*>{player, b(0), b(1), b(2), b(3), b(4)}));
    struct Step {
        Ditcher* who;
        int amount;
        std::vector<Ditcher*> order;
    };
    // Scores add up from step to step: after the third, the player, b(1) and b(3) all have 5, and
    // b(1) comes before b(3) only because it is earlier in the list, not because it scored first.
    const std::vector<Step> steps = {
        {b(3), 5, {b(3), player, b(0), b(1), b(2), b(4)}},   // a bot passes the player
        {player, 5, {player, b(3), b(0), b(1), b(2), b(4)}},  // level: the player stays ahead
        {b(1), 5, {player, b(1), b(3), b(0), b(2), b(4)}},    // equal bots keep list order
        {b(4), 0, {player, b(1), b(3), b(0), b(2), b(4)}},    // a zero score still refreshes
    };
    for (const Step& s : steps) {
        s.who->AddScore(s.amount);
        // Checked without a Tick, so the standings must be rebuilt within the AddScore call.
        EXPECT_EQ(Order(), s.order);
    }
}

TEST_F(StageRosterTest, EndFreezesThePlayerShowsStopThenResultsAndLoadsBoot) {
    // Boot is the only scene, so its index is 0, the one the loader counts.
    SceneManager::SetBuildList({"boot"});
    int loads = 0;
    SceneManager::SetLoader([&loads](Scene, int buildIndex, std::string&) {
        if (buildIndex == 0) ++loads;
        return true;
    });
    Tick(kGoFrame);
    // Allows the stun first, so that the Catch on the next line takes effect.
    player->SetCanStun(true);
    player->Catch();  // still stunned when the clock runs out
    // Nine frames are 2.25 s, one frame beyond the 2 s clock.
    Tick(9);          // 2 s of clock: the round ends
    EXPECT_FALSE(stage->IsStarted());
    EXPECT_EQ(banner->text(), "Stop");
    EXPECT_TRUE(banner->gameObject()->activeSelf());
    // Preferences started empty at stage 1, so finishing one round stores 2.
    EXPECT_EQ(StoredProgress::Stage(), 2);
    EXPECT_FALSE(GlobalNavigator::IsVisible());
    EXPECT_FALSE(GlobalNavigator::IsPlaying(ENavigator::FakePlayer1));
    EXPECT_FALSE(results->gameObject()->activeSelf());

    // A late score no longer reorders the standings.
    bots[0]->AddScore(50);
    EXPECT_EQ(stage->Ranking().front().get(), player);

    TickFor(1.0);
    EXPECT_FALSE(banner->gameObject()->activeSelf());
    EXPECT_TRUE(results->gameObject()->activeSelf());
    TickFor(5.0);
    // Looked at six seconds after the banner came up, so that a stun wearing off in the meantime
    // may not give the player control again.
    EXPECT_FALSE(player->IsMovable());
    EXPECT_FALSE(player->CanStun());

    // The press gets a frame of its own before the release. The tap leaves the results, and the
    // 1.1 s after it allow for the delay before the load.
    Input::Feed().PressPointer(0);
    Tick();
    Input::Feed().ReleasePointer(0);
    TickFor(1.1);
    EXPECT_EQ(loads, 1);
    // The loader refers to the local `loads`, so it must be removed before this body returns; the
    // fixture's TearDown does not touch the scene manager.
    SceneManager::SetLoader(nullptr);
    SceneManager::SetBuildList({});
}

}  // namespace
