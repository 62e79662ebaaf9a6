/*
 * Calls the cheat functions directly or through the panel's own buttons and checks their effect on
 * stored progress, the running round, input and the time scale. The world steps a quarter second
 * per frame, which makes the countdown short to tick through. Input, the time scale and the
 * manager instances are shared by the whole process, so the fixture resets them around each test.
 * Tests that need a round build one first and tick until it has started.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Nimbrel/Util/Cheat/Scripts/CheatManager.h"
#include "Scripts/Ditcher.h"
#include "Scripts/ECheatGroup.h"
#include "Scripts/GameCheats.h"
#include "Scripts/PlayableCharacter.h"
#include "Scripts/Stage.h"
#include "Scripts/StoredProgress.h"
#include "Scripts/Tracker.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "ostrel/Navigator/GlobalNavigator.h"
#include "support/ScratchDataDir.h"
#include "support/TestWorld.h"
#include "tests/Scripts/SceneFields.h"

using namespace engine;

namespace {

// After 12 frames, 3 seconds, the round is still counting down; the 13th frame, at 3.25, starts
// it.
constexpr int kGoFrame = 13;  // at a quarter second per frame

class GameCheatsTest : public testing_support::TestWorld {
protected:
    GameCheatsTest() : TestWorld(0.25) { Input::Feed().Clear(); }
    // Runs before the TestWorld base is torn down, so the manager and navigator are released while
    // the world still exists. The time scale goes back to 1 because one test leaves it at 4.
    ~GameCheatsTest() override {
        Velmora::Util::Cheat::CheatManager<ECheatGroup>::Release();
        Ostrel::Common::Navigator::GlobalNavigator::Release();
        Ditcher::OnAddScore = nullptr;
        Input::Feed().Clear();
        Time::SetTimeScale(1.0f);
    }
    // Wires up the player, the camera rig and the stage by hand. The fields are assigned before
    // the first tick, and the stage then counts down by itself as frames pass.
    void BuildRound() {
        player = Make("Player")->AddComponent<PlayableCharacter>();
        scripts_test::AssignFields(player, {}, {{"_rtf", Make("PlayerLabel")->AddComponent<RectTransform>()}});
        auto* rig = Make("Rig")->AddComponent<Tracker>();
        rig->ChangeTarget(player->transform());
        stage = Make("Stage")->AddComponent<Stage>();
        scripts_test::AssignFields(stage, {}, {{"_playableCharacter", player}, {"_playerTracker", rig}});
    }

    testing_support::ScratchDataDir data_{"gamecheats"};
    Stage* stage = nullptr;
    PlayableCharacter* player = nullptr;
};

TEST_F(GameCheatsTest, StoredStageAndScoreTakeOnlyWhatTheGameCanKeep) {
    // Five below the limit, so that adding 5 just fits and adding 1 more does not.
    StoredProgress::Store(4, INT_MAX - 5);
    // The rows build on each other: a refused one must repeat the values of the row before. A
    // stage has to be a whole number from 1 to INT_MAX, with spaces and a plus sign allowed. A
    // score change is refused if the sum leaves the range 0 to INT_MAX: 2147483637 - 2147483647
    // would give -10.
    const struct {
        bool stage;  // else score
        const char* text;
        bool accepted;
        int storedStage, storedScore;
    } cases[] = {
        {true, "3", true, 3, INT_MAX - 5},        {true, " 7 ", true, 7, INT_MAX - 5},
        {true, "+2", true, 2, INT_MAX - 5},       {true, "0", false, 2, INT_MAX - 5},
        {true, "-1", false, 2, INT_MAX - 5},      {true, "2.5", false, 2, INT_MAX - 5},
        {true, "", false, 2, INT_MAX - 5},        {true, "2147483648", false, 2, INT_MAX - 5},
        {true, "2147483647", true, INT_MAX, INT_MAX - 5},
        {false, "5", true, INT_MAX, INT_MAX},     {false, "1", false, INT_MAX, INT_MAX},
        {false, "-10", true, INT_MAX, INT_MAX - 10}, {false, "-2147483647", false, INT_MAX, INT_MAX - 10},
        {false, "abc", false, INT_MAX, INT_MAX - 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stage ? "stage " : "score ") + c.text);
        // Cleared for each case, so the count below covers this one call: one warning if refused,
        // none if accepted.
        log().Clear();
        const bool accepted = c.stage ? GameCheats::SetStoredStage(c.text) : GameCheats::AddStoredScore(c.text);
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(log().Count(LogType::Warning), c.accepted ? 0u : 1u);
        EXPECT_EQ(StoredProgress::Stage(), c.storedStage);
        EXPECT_EQ(StoredProgress::Score(), c.storedScore);
    }
    // Reading the stored data again shows that the accepted changes were saved and not only held
    // in memory.
    PlayerPrefs::Reload();
    EXPECT_EQ(StoredProgress::Score(), INT_MAX - 10);
}

TEST_F(GameCheatsTest, NothingIsMadeUntilThePanelIsOpened) {
    EXPECT_FALSE(GameCheats::IsShown());
    EXPECT_FALSE(GameCheats::PointerBlocked());
    // The two queries above must answer without creating the manager as a side effect.
    EXPECT_FALSE(Velmora::Util::Cheat::CheatManager<ECheatGroup>::HasInstance());
    GameCheats::Toggle();
    EXPECT_TRUE(GameCheats::IsShown());
    auto& cheats = Velmora::Util::Cheat::CheatManager<ECheatGroup>::Instance();
    EXPECT_EQ(cheats.GroupNames(), (std::vector<std::string>{"AppInfo", "Game"}));
    EXPECT_EQ(cheats.GroupIds("Game").size(), 7u);
    GameCheats::Toggle();
    EXPECT_FALSE(GameCheats::IsShown());
    // Opening again registers nothing twice.
    GameCheats::Show();
    EXPECT_EQ(cheats.GroupIds("Game").size(), 7u);
    EXPECT_EQ(log().Count(LogType::Error), 0u);
}

TEST_F(GameCheatsTest, EndRoundActsOnlyOnARunningRound) {
    EXPECT_FALSE(GameCheats::EndRound());  // no round at all
    BuildRound();
    Tick(kGoFrame - 1);
    EXPECT_FALSE(GameCheats::EndRound());  // counting down
    Tick();
    ASSERT_TRUE(stage->IsStarted());
    EXPECT_TRUE(GameCheats::EndRound());
    // The round is over by the next frame, and stage 2 is then the stored one.
    Tick();
    EXPECT_FALSE(stage->IsStarted());
    EXPECT_EQ(StoredProgress::Stage(), 2);
    EXPECT_FALSE(GameCheats::EndRound());  // over
}

TEST_F(GameCheatsTest, ThePointerOnThePanelNeverSteersThePlayer) {
    BuildRound();
    Tick(kGoFrame);
    GameCheats::Show();
    Input::Feed().SetPointerPosition(Vector2(100, 100));
    Input::Feed().PressPointer(0);
    Tick(2);
    // A held pointer moved by 300 would steer the player if the panel did not block it.
    Input::Feed().SetPointerPosition(Vector2(100, 400));
    Tick(2);
    EXPECT_FALSE(stage->IsPlaying());
    EXPECT_FALSE(player->IsMoving());
    EXPECT_EQ(player->transform()->position(), Vector3::zero());
    // Closed while the button is still held: that press stays ignored.
    GameCheats::Toggle();
    Tick(2);
    EXPECT_FALSE(stage->IsPlaying());
    EXPECT_EQ(player->transform()->position(), Vector3::zero());
    // Only a release and a new press give control back. Each gets its own tick so that a frame
    // sees it, and the move afterwards is what starts play.
    Input::Feed().ReleasePointer(0);
    Tick();
    Input::Feed().PressPointer(0);
    Tick();
    Input::Feed().SetPointerPosition(Vector2(100, 100));
    Tick();
    EXPECT_TRUE(stage->IsPlaying());
    EXPECT_TRUE(player->IsMoving());
}

TEST_F(GameCheatsTest, TimeScaleButtonsSetItAndStoreNothing) {
    GameCheats::Show();
    auto& cheats = Velmora::Util::Cheat::CheatManager<ECheatGroup>::Instance();
    // The rows shown belong to the selected tab, so the Game tab is picked by its label and
    // clicked before looking for the cheat.
    for (auto& tab : cheats.View()->GroupButtons()) {
        if (tab->GetComponentInChildren<TextLabel>()->text() == "Game") tab->GetComponent<Button>()->onClick().Invoke();
    }
    Tick();
    bool pressed = false;
    for (Transform* row : cheats.View()->CheatItemViewParent()->children()) {
        // Rows of the previous tab can still be listed as children while they wait to be
        // destroyed.
        if (row->gameObject()->IsDestroyPending()) continue;
        TextLabel* name = nullptr;
        Button* execute = nullptr;
        // Passing true includes inactive objects in the search. The parts are told apart by object
        // name, and a row without an Execute button is passed over.
        for (Transform* part : row->GetComponentsInChildren<Transform>(true)) {
            if (part->gameObject()->name() == "Name") name = part->GetComponent<TextLabel>();
            if (part->gameObject()->name() == "Execute") execute = part->GetComponent<Button>();
        }
        if (name != nullptr && name->text() == "Time x4" && execute != nullptr) {
            execute->onClick().Invoke();
            pressed = true;
        }
    }
    // Stops here if the row was never found, so a missing cheat is not mistaken for one with no
    // effect.
    ASSERT_TRUE(pressed);
    EXPECT_EQ(Time::timeScale(), 4.0f);
    // Only the tab is kept: the next launch starts at the normal speed.
    auto reread = Velmora::Util::Cheat::MetaData::CheatMetaData::CreateMetaData();
    // Index 1 is "Game" in the group order AppInfo, Game.
    EXPECT_EQ(reread->LastSelectGroupIndex(), 1);
    EXPECT_EQ(reread->GetStatus("Game", "Time x4"), "");
}

}  // namespace
