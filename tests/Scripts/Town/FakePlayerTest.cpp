/*
 * Runs bots through a small simulated town and checks when they start, which board they go for,
 * when they give one up, and how they hide or flee. A test puts up the scenery, makes the bot and
 * calls Init on it, then advances the world tick by tick and polls the bot's state, its target and
 * the log. Where a test relies on particular draws, it pins them with Random::InitState. FleeTest
 * builds on the same fixture with a resident warped outdoors near the bot.
 */
#include <gtest/gtest.h>

#include "Scripts/BellBoard.h"
#include "Scripts/Building.h"
#include "Scripts/FakePlayer/DitchingState.h"
#include "Scripts/FakePlayer/FakePlayer.h"
#include "Scripts/FakePlayer/HidingState.h"
#include "Scripts/FakePlayer/IdleState.h"
#include "Scripts/FakePlayer/RunningAwayState.h"
#include "Scripts/FakePlayer/StartingState.h"
#include "Scripts/FakePlayer/StunningState.h"
#include "Scripts/FakePlayer/WonderingState.h"
#include "Scripts/HidingPlace.h"
#include "Scripts/Resident/Resident.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/LayerMask.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UISystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "support/TempAssets.h"
#include "support/TestWorld.h"
#include "tests/Scripts/Town/TestTown.h"

using namespace engine;
using testing_support::TestWorld;
using town_test::TestTown;
using town_test::TownHouse;

namespace {

class FakePlayerTest : public TestWorld {
protected:
    // OnAddScore is static and outlives a test, so it is cleared here; a handler left set could be
    // called in the next test with objects that are gone.
    void TearDown() override { Ditcher::OnAddScore = nullptr; }

    // Ticks until `done` holds; false after `seconds`.
    template <class F>
    bool TickUntil(F done, double seconds) {
        // The condition is looked at before the clock on each pass: one that already holds returns
        // true without a tick, and one that comes true on the very tick that passes the limit
        // still counts.
        const double until = Time::time() + seconds;
        while (!done()) {
            if (Time::time() > until) return false;
            Tick();
        }
        return true;
    }

    TestTown town;
};

TEST_F(FakePlayerTest, StartsAfterThreeSecondsAndABitThenWalksOutStunnable) {
    town.AddWayPoints({Vector3(-20.0f, 0.0f, -20.0f)});
    for (int seed : {1, 2, 3, 4}) {
        SCOPED_TRACE(seed);
        Random::InitState(seed);
        FakePlayer* bot = town.MakeBot("Bot", Vector3(0.0f, 0.0f, -30.0f), 0.0f);
        bot->Init();
        EXPECT_NE(bot->Name(), EFakeDitcherName::Unnamed);
        EXPECT_GE(bot->FlagNum(), 1);
        EXPECT_LE(bot->FlagNum(), 42);
        EXPECT_EQ(bot->Agent()->avoidancePriority(), static_cast<int>(bot->Name()));
        EXPECT_GE(bot->Agent()->speed(), 5.5f);
        EXPECT_LE(bot->Agent()->speed(), 6.5f);
        const double startedAt = Time::time();
        ASSERT_TRUE(TickUntil([&] { return bot->CurrentState() != nullptr; }, 5.0));
        const double waited = Time::time() - startedAt;
        // A state change shows only at the end of a tick, and a tick is 0.02 s, so the range of
        // 3.1 to 4.5 s is widened by a little over one tick below and two above.
        EXPECT_GE(waited, 3.1 - 0.03);
        EXPECT_LE(waited, 4.5 + 0.05);
        EXPECT_TRUE(bot->IsIn<FakePlayer::StartingState>());
        EXPECT_FALSE(bot->CanStun());
        const Vector3 from = bot->transform()->position();
        ASSERT_TRUE(TickUntil([&] { return !bot->IsIn<FakePlayer::StartingState>(); }, 5.0));
        EXPECT_TRUE(bot->CanStun());
        const float walked = (bot->transform()->position() - from).magnitude();
        EXPECT_GE(walked, 7.5f - 1.0f - 0.1f);
        EXPECT_LE(walked, 12.5f);
        // No sensor: nothing to ring, so it wanders.
        EXPECT_TRUE(bot->IsIn<FakePlayer::WonderingState>());
        // A stun while wandering: StunningState for 3 s, then through IdleState on.
        bot->Catch();
        EXPECT_TRUE(bot->IsIn<FakePlayer::StunningState>());
        // 2.95 s is just inside the 3 s stun and the further 0.1 s takes it to 3.05 s, so the end
        // is pinned to that gap; the pass through IdleState falls within it too.
        TickFor(2.95);
        EXPECT_TRUE(bot->IsIn<FakePlayer::StunningState>());
        TickFor(0.1);
        EXPECT_TRUE(bot->IsIn<FakePlayer::WonderingState>());
        EXPECT_FALSE(log().Contains("HidingState"));
        Object::DestroyImmediate(bot->gameObject());
    }
}

TEST_F(FakePlayerTest, AMissingFlagPictureLeavesTheFlagHidden) {
    testing_support::TempAssets empty("noflags");
    FakePlayer* bot = town.MakeBot("Bot", Vector3(0.0f, 0.0f, -30.0f), 0.0f);
    auto* flag = Make("Flag")->AddComponent<Image>();
    town_test::Assign(bot, {{"_flag", town_test::RefTo(1)}}, {flag});
    bot->Init();
    EXPECT_EQ(flag->sprite(), nullptr);
    EXPECT_FALSE(flag->enabled());
}

TEST_F(FakePlayerTest, LabelShowsTheNameAndAppearsAtTheStart) {
    Random::InitState(11);
    FakePlayer* bot = town.MakeBot("Bot", Vector3(0.0f, 0.0f, -30.0f), 0.0f);
    GameObject* labelGo = Make("Label");
    auto* rtf = labelGo->AddComponent<RectTransform>();
    GameObject* nameGo = Make("Name");
    nameGo->transform()->SetParent(labelGo->transform(), false);
    auto* tmp = nameGo->AddComponent<TextLabel>();
    GameObject* flagGo = Make("Flag");
    flagGo->transform()->SetParent(labelGo->transform(), false);
    auto* flag = flagGo->AddComponent<Image>();
    GameObject* pivot = Make("Pivot");
    pivot->transform()->SetParent(bot->transform(), false);
    // The numbers follow the order of the list, counted from 1: the label's RectTransform, the
    // text, the flag image and the pivot's transform. Reordering the list without the numbers
    // would wire up the wrong objects.
    town_test::Assign(bot, {{"_rtf", town_test::RefTo(1)}, {"_tmp", town_test::RefTo(2)}, {"_flag", town_test::RefTo(3)},
                            {"_pivot", town_test::RefTo(4)}},
                      {rtf, tmp, flag, pivot->transform()});
    bot->Init();
    EXPECT_EQ(tmp->text(), EnumName(bot->Name()));
    EXPECT_FALSE(labelGo->activeSelf());
    // The shipped flag picture of the drawn number.
    ASSERT_NE(flag->sprite(), nullptr);
    EXPECT_EQ(flag->sprite()->resourcePath(), "CountryFlag/CountryFlag" + std::to_string(bot->FlagNum()));
    EXPECT_TRUE(flag->enabled());
    // 2.96 s and then 3.02 s enclose the 3 s mark, so the label shows before the bot enters
    // StartingState, which takes at least 3.1 s.
    TickFor(2.96);
    EXPECT_FALSE(labelGo->activeSelf());
    TickFor(0.06);
    EXPECT_TRUE(labelGo->activeSelf());
    EXPECT_EQ(log().Count(LogType::Error), 0u);
}

// The name label is presentation: it follows the figure on screen while the
// interface is drawn and is left alone in a run that draws none.
TEST_F(FakePlayerTest, LabelFollowsTheFigureOnlyWhileTheInterfaceIsDrawn) {
    GameObject* cameraGo = Make("Camera");
    cameraGo->SetTag("MainCamera");
    cameraGo->transform()->SetPosition(Vector3(0.0f, 20.0f, -50.0f));
    Camera* camera = cameraGo->AddComponent<Camera>();
    FakePlayer* bot = town.MakeBot("Bot", Vector3(0.0f, 0.0f, -30.0f), 0.0f);
    auto* rtf = Make("Label")->AddComponent<RectTransform>();
    GameObject* pivot = Make("Pivot");
    pivot->transform()->SetParent(bot->transform(), false);
    town_test::Assign(bot, {{"_rtf", town_test::RefTo(1)}, {"_pivot", town_test::RefTo(2)}}, {rtf, pivot->transform()});
    bot->Init();
    Tick();
    // Placed in Update, from where the pivot is before the agents move.
    const Vector3 screen = camera->WorldToScreenPoint(pivot->transform()->position());
    Tick();
    EXPECT_EQ(rtf->position().x, screen.x);
    EXPECT_EQ(rtf->position().y, screen.y + FakePlayer::LABEL_OFFSET_Y);

    const Vector3 kept = rtf->position();
    Engine::Current().SetDrawsFrames(false);
    // The pivot is moved so that a label still following it would land elsewhere; an unchanged
    // position then shows that the label was left alone.
    pivot->transform()->SetLocalPosition(Vector3(3.0f, 2.0f, 0.0f));
    Tick();
    EXPECT_EQ(rtf->position(), kept);
    Engine::Current().SetDrawsFrames(true);
    const Vector3 moved = camera->WorldToScreenPoint(pivot->transform()->position());
    Tick();
    EXPECT_EQ(rtf->position().x, moved.x);
}

TEST_F(FakePlayerTest, NeverTargetsTheBoardItReachedLast) {
    Random::InitState(5);
    TownHouse& h = town.AddHouse(Vector3(0.0f, 0.0f, 20.0f), 0);  // nobody comes out
    town.AddWayPoints({Vector3(-10.0f, 0.0f, 0.0f), Vector3(10.0f, 0.0f, 0.0f)});
    town.InitPlaces();
    FakePlayer* bot = town.MakeBot("Bot", Vector3(0.0f, 0.0f, -5.0f));
    bot->Init();
    // This is the town's one board, so once it is the last one reached the bot has nothing left to
    // target.
    ASSERT_TRUE(TickUntil([&] { return bot->LastDitchedBellBoard() != nullptr; }, 60.0));
    EXPECT_EQ(bot->LastDitchedBellBoard(), h.board);
    EXPECT_GT(bot->Score(), 0);
    const int score = bot->Score();
    // 1500 ticks of 0.02 s are 30 s of wandering, in which the bot may not go back to the board or
    // gain from it.
    for (int i = 0; i < 1500; ++i) {
        Tick();
        ASSERT_FALSE(bot->IsIn<FakePlayer::DitchingState>());
    }
    EXPECT_EQ(bot->Score(), score);
}

TEST_F(FakePlayerTest, GivesUpABoardWhoseWorthDropsBelowItsMinimum) {
    TownHouse& h = town.AddHouse(Vector3(0.0f, 0.0f, 25.0f), 3);
    town.AddWayPoints({Vector3(-30.0f, 0.0f, -30.0f)});
    town.InitPlaces();
    town_test::StandingDitcher* ringer = town.MakeDitcher("Ringer", Vector3(30.0f, 0.0f, -35.0f));
    int checked = 0;
    // Only a minimum above 1 can be undercut by a worth of 1, and the minimum is drawn, so seeds
    // are tried until two usable bots turn up. The count is asserted at the end, since otherwise a
    // run with no such bot would pass without checking the drop.
    for (int seed = 1; seed <= 12 && checked < 2; ++seed) {
        SCOPED_TRACE(seed);
        Random::InitState(seed);
        FakePlayer* bot = town.MakeBot("Bot", Vector3(0.0f, 0.0f, -35.0f), 60.0f);
        bot->Init();
        ASSERT_TRUE(TickUntil([&] { return bot->IsIn<FakePlayer::DitchingState>(); }, 10.0));
        EXPECT_EQ(bot->Target(), h.board);
        if (bot->MinScore() > 1) {
            ++checked;
            ringer->transform()->SetPosition(h.board->transform()->position());
            ASSERT_TRUE(TickUntil([&] { return h.building->Score() == 1; }, 1.0));
            // Read before the tick: if the bot drops the board and picks it up again within that
            // tick, MinScore already holds the new draw.
            const int minScore = bot->MinScore();
            Tick();
            // Dropped it; back on it only with a fresh minimum of 1.
            EXPECT_TRUE(!bot->IsIn<FakePlayer::DitchingState>() || (minScore > 1 && bot->MinScore() == 1));
            // With a worth of 1, a bot still allowed to ditch must have a minimum of 1; a minimum
            // of 2, say, has to rule the board out.
            EXPECT_FALSE(bot->CanDitch() && bot->MinScore() > 1);
            ringer->transform()->SetPosition(Vector3(30.0f, 0.0f, -35.0f));
        }
        // The bot goes before the wait for the door, or it could ring again and keep the residents
        // out.
        Object::DestroyImmediate(bot->gameObject());
        // Let the residents come home before the next seed.
        ASSERT_TRUE(TickUntil([&] { return h.building->IsClosed(); }, 60.0));
    }
    EXPECT_EQ(checked, 2);
}

// A resident stands in the street beside the bot's walk-out point.
class FleeTest : public FakePlayerTest {
protected:
    // With the default radius of 0 the bot finds no board, so ringing does not compete with
    // fleeing. InitPlaces comes after the house and the hiding place have been added. On return
    // the bot has just become stunnable and the resident stands outside.
    void SetUpTown(const Vector3& hidingPlace, float sensorRadius = 0.0f) {
        Random::InitState(9);
        house = &town.AddHouse(Vector3(0.0f, 0.0f, 25.0f), 1);
        town.AddHidingPlace(hidingPlace);
        town.AddWayPoints({Vector3(-30.0f, 0.0f, 30.0f)});
        town.InitPlaces();
        resident = house->residents[0];
        resident->Agent()->Warp(Vector3(0.0f, 0.0f, 0.0f));  // asleep, so it stays there
        bot = town.MakeBot("Bot", Vector3(3.0f, 0.0f, -10.0f), sensorRadius);
        bot->Init();
        ASSERT_TRUE(TickUntil([&] { return bot->CanStun(); }, 10.0));
        ASSERT_FALSE(resident->IsInBuilding());
    }

    TownHouse* house = nullptr;
    Resident* resident = nullptr;
    FakePlayer* bot = nullptr;
};

TEST_F(FleeTest, HidesWhileChasedAndAStunLeavesThroughStunning) {
    SetUpTown(Vector3(6.0f, 0.0f, -4.0f));
    ASSERT_TRUE(TickUntil([&] { return bot->IsIn<FakePlayer::HidingState>(); }, 5.0));
    EXPECT_TRUE(log().Contains("Entered HidingState"));
    Tick(5);
    EXPECT_TRUE(bot->IsHiding());
    EXPECT_FALSE(log().Contains("Exiting HidingState"));
    bot->Catch();
    EXPECT_TRUE(bot->IsIn<FakePlayer::StunningState>());
    EXPECT_TRUE(log().Contains("Exiting HidingState"));
    TickFor(2.9);
    EXPECT_TRUE(bot->IsIn<FakePlayer::StunningState>());
    // The resident goes home: no pursuer, so the bot does not run again.
    resident->Agent()->Warp(house->house.interior());
    ASSERT_TRUE(resident->IsInBuilding());
    ASSERT_TRUE(TickUntil([&] { return !bot->IsIn<FakePlayer::StunningState>(); }, 1.0));
    EXPECT_FALSE(bot->IsIn<FakePlayer::RunningAwayState>());
    EXPECT_FALSE(bot->IsIn<FakePlayer::HidingState>());
}

TEST_F(FleeTest, WandersWhenNoHidingPlaceIsWithinTwenty) {
    // The bot starts about 38.6 units from this hiding place (33 along x, 20 along z) and walks
    // out 12.5 at most, so it is still over 26 away, beyond the limit of 20.
    SetUpTown(Vector3(-30.0f, 0.0f, -30.0f));
    Tick();
    EXPECT_TRUE(bot->IsIn<FakePlayer::WonderingState>());
    EXPECT_TRUE(bot->IsBeingChased());
    EXPECT_EQ(bot->FindClosestHidingPlace(), nullptr);
    for (int i = 0; i < 100; ++i) {
        Tick();
        EXPECT_FALSE(bot->IsIn<FakePlayer::HidingState>());
    }
    EXPECT_FALSE(log().Contains("Entered HidingState"));
}

TEST_F(FleeTest, ResidentsInsideTheirHouseAreNoPursuers) {
    SetUpTown(Vector3(6.0f, 0.0f, -4.0f));
    // Being close does not make a pursuer by itself: the resident does not count while it is in
    // the building area.
    resident->Agent()->Warp(house->house.interior());
    // 5 units from the bot through the wall, but in the building area.
    bot->Agent()->Warp(house->house.doorstep(1.0f) + Vector3(2.0f, 0.0f, 0.0f));
    Tick();
    EXPECT_FALSE(bot->IsBeingChased());
}

TEST_F(FleeTest, PursuersAreLookedForOnTheLayerNamedResident) {
    SetUpTown(Vector3(-30.0f, 0.0f, -30.0f));
    // No tick runs between the checks from here on, so nobody moves and the layer names alone
    // decide the answer.
    ASSERT_TRUE(bot->IsBeingChased());
    // The name moves to another layer: the resident's body is no longer on it.
    ASSERT_TRUE(LayerMask::SetLayerName(town_test::kResidentLayer, "Street"));
    ASSERT_TRUE(LayerMask::SetLayerName(town_test::kResidentLayer + 5, "Resident"));
    EXPECT_FALSE(bot->IsBeingChased());
    ASSERT_TRUE(LayerMask::SetLayerName(town_test::kResidentLayer + 5, ""));
    EXPECT_FALSE(bot->IsBeingChased()) << "no layer of that name";
    // Giving the name back is enough to find the pursuer again, so the layer is looked up by name
    // at each call and not kept from an earlier one.
    ASSERT_TRUE(LayerMask::SetLayerName(town_test::kResidentLayer, "Resident"));
    EXPECT_TRUE(bot->IsBeingChased());
}

// Chased with nowhere to hide, the bot wanders off and keeps to its way
// point, though a board would qualify, until nobody chases it.
TEST_F(FleeTest, AFleeingWandererKeepsToItsWayPointWhileChased) {
    // The radius is 40 this time, so that the board is within the sensor's reach and the chase is
    // what holds the bot off it.
    SetUpTown(Vector3(-30.0f, 0.0f, -30.0f), 40.0f);
    Tick();
    ASSERT_TRUE(bot->IsIn<FakePlayer::WonderingState>());
    // Comparing the state object itself notices a switch to whatever other state, not just to
    // DitchingState.
    const StateBase<FakePlayer>* wandering = bot->CurrentState();
    int changes = 0;
    // Ends early if the bot gets away by itself, since it may then change state; otherwise it runs
    // for 60 ticks, or 1.2 s.
    for (int i = 0; i < 60 && bot->IsBeingChased(); ++i) {
        Tick();
        changes += bot->CurrentState() != wandering ? 1 : 0;
    }
    EXPECT_EQ(changes, 0) << "it went back to the board while chased";
    resident->Agent()->Warp(house->house.interior());
    ASSERT_TRUE(resident->IsInBuilding());
    ASSERT_TRUE(TickUntil([&] { return bot->IsIn<FakePlayer::DitchingState>(); }, 1.0))
        << "no longer chased: the board is worth it again";
    EXPECT_EQ(bot->Target(), house->board);
}

}  // namespace
