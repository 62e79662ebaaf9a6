/*
 * Follows one resident through being rung out of bed, searching, chasing, kicking and walking
 * home, and checks whom it picks on the way. The fixture puts three pranksters in reach of the
 * board: one that can be chased, one in a hiding place, and a third that tests stun or move away.
 * A test then rings the bell or wakes the resident directly and ticks until the expected state
 * appears, mostly with limits counted from the ring.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Scripts/Building.h"
#include "Scripts/HidingPlace.h"
#include "Scripts/Resident/CluelessState.h"
#include "Scripts/Resident/Resident.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshSource.h"
#include "support/TestWorld.h"
#include "tests/Scripts/Town/TestTown.h"

using namespace engine;
using testing_support::TestWorld;
using town_test::StandingDitcher;
using town_test::TestTown;
using town_test::TownHouse;

namespace {

class ResidentDayTest : public TestWorld {
protected:
    ResidentDayTest() {
        // Seeded before the house is built, so that draws made while it is set up repeat as well.
        Random::InitState(3);
        house = &town.AddHouse(Vector3(0.0f, 0.0f, 20.0f), 1);
        hide = town.AddHidingPlace(Vector3(-2.0f, 0.0f, 11.0f));
        town.InitPlaces();
        resident = house->residents[0];
        // All three stand within reach of the board; the hider and the caught one are nearer.
        near = town.MakeDitcher("Near", Vector3(5.0f, 0.0f, 9.0f));
        hider = town.MakeDitcher("Hider", hide->transform()->position());
        caught = town.MakeDitcher("Caught", Vector3(1.5f, 0.0f, 11.0f));
        Tick(2);
    }
    void TearDown() override { Ditcher::OnAddScore = nullptr; }

    // Standing on the board for one tick rings the bell. The ditcher is then put back, so the
    // resident meets it where the fixture or the test had placed it.
    void RingWith(StandingDitcher* d) {
        const Vector3 back = d->transform()->position();
        d->transform()->SetPosition(house->board->transform()->position());
        Tick();
        d->transform()->SetPosition(back);
    }

    void ExpectNeverChosen() {
        EXPECT_NE(resident->Target(), hider);
        EXPECT_NE(resident->Target(), caught);
    }

    TestTown town;
    TownHouse* house = nullptr;
    HidingPlace* hide = nullptr;
    Resident* resident = nullptr;
    StandingDitcher* near = nullptr;
    StandingDitcher* hider = nullptr;
    StandingDitcher* caught = nullptr;
};

TEST_F(ResidentDayTest, InBuildingFollowsTheMeshWhileTheResidentStandsStill) {
    ASSERT_TRUE(resident->IsInBuilding());
    ASSERT_TRUE(resident->IsInBuilding());  // asked again at the same spot
    // The interior's area volume goes: the same spot is plain ground on the rebuilt mesh.
    int volumes = 0;
    for (NavMeshSource* s : Object::FindObjectsOfType<NavMeshSource>()) {
        if (s->area() != "building") continue;
        // No tick follows, and the resident does not move: an answer remembered for the same spot
        // would still say yes, so the change of the mesh has to be noticed as well.
        s->SetEnabled(false);
        ++volumes;
    }
    ASSERT_GT(volumes, 0);
    EXPECT_FALSE(resident->IsInBuilding());
}

TEST_F(ResidentDayTest, WokenChasesTheNearestVisiblePranksterKicksItAndGoesHome) {
    ASSERT_TRUE(hider->IsHiding());
    ASSERT_TRUE(resident->IsInBuilding());
    RingWith(near);
    caught->Catch();  // caught for the next 3 s

    // Woken within 0.75 + 0.3 s; no chase while in the building area.
    const double rungAt = Time::time();
    while (resident->IsSleeping() && Time::time() - rungAt < 1.2) Tick();
    ASSERT_TRUE(resident->IsClueless());
    while (!resident->IsChasing() && Time::time() - rungAt < 5.0) {
        Tick();
        ExpectNeverChosen();
        if (resident->IsChasing()) {
            EXPECT_FALSE(resident->IsInBuilding());
        }
    }
    ASSERT_TRUE(resident->IsChasing());
    // This one stands farther from the house than the other two, so picking it shows that they
    // were left out and not merely out of reach.
    EXPECT_EQ(resident->Target(), near);
    EXPECT_TRUE(caught->IsCaught()) << "the caught one was still caught when passed over";

    while (!resident->IsCatching() && Time::time() - rungAt < 10.0) Tick();
    ASSERT_TRUE(resident->IsCatching());
    const double kickAt = Time::time();
    EXPECT_FLOAT_EQ(resident->Agent()->speed(), Resident::KICK_SPEED);
    while (!near->IsCaught() && Time::time() - kickAt < 1.0) Tick();
    ASSERT_TRUE(near->IsCaught());
    const double caughtAfter = Time::time() - kickAt;
    // The hit falls 0.25 s after the kick begins; the upper limit adds one tick of 0.02 s, and
    // both sides have a margin for rounding.
    EXPECT_GT(caughtAfter, 0.25 - 1e-4);
    EXPECT_LE(caughtAfter, 0.25 + 0.02 + 1e-4);
    EXPECT_TRUE(resident->HaveCaughtDitcher());

    // Stands until 1.5 s after the kick, then walks home by the board.
    while (resident->IsCatching()) Tick();
    EXPECT_NEAR(Time::time() - kickAt, 1.5, 0.021);
    const float speed = resident->Agent()->speed();
    EXPECT_GE(speed, Resident::MIN_SPEED);
    EXPECT_LE(speed, Resident::MAX_SPEED);
    // Kept once set, because the resident is within 1 unit of the board (a squared distance under
    // 1) for only part of the way home.
    bool passedBoard = false;
    while (!resident->IsSleeping() && Time::time() - rungAt < 40.0) {
        Tick();
        EXPECT_FALSE(resident->IsChasing()) << "no new chase after a catch";
        const Vector3 d = resident->transform()->position() - house->board->transform()->position();
        passedBoard = passedBoard || d.sqrMagnitude() < 1.0f;
    }
    ASSERT_TRUE(resident->IsSleeping());
    EXPECT_TRUE(passedBoard);
    EXPECT_TRUE(resident->IsInBuilding());
    EXPECT_TRUE(house->building->IsClosed()) << "the last one home closes the door";
    EXPECT_EQ(house->building->Score(), 3);
    // Time asleep is not counted.
    const float awake = resident->WakeUpTime();
    Tick(50);
    EXPECT_FLOAT_EQ(resident->WakeUpTime(), awake);
}

TEST_F(ResidentDayTest, ATargetDestroyedDuringTheKickIsSkipped) {
    // Nobody stuns this one here, so it would be a valid and nearer target and has to leave the
    // scene.
    caught->transform()->SetPosition(Vector3(30.0f, 0.0f, -30.0f));
    RingWith(near);
    const double rungAt = Time::time();
    while (!resident->IsCatching() && Time::time() - rungAt < 12.0) Tick();
    ASSERT_TRUE(resident->IsCatching());
    // Falls between the start of the kick and the hit 0.25 s later, so the kick ends with its
    // target gone; the resident still has to go home.
    Object::DestroyImmediate(near->gameObject());
    while (!resident->IsSleeping() && Time::time() - rungAt < 40.0) {
        Tick();
        ExpectNeverChosen();
    }
    EXPECT_TRUE(resident->IsSleeping());
    EXPECT_TRUE(house->building->IsClosed());
    EXPECT_EQ(log().Count(LogType::Error), 0u);
}

TEST_F(ResidentDayTest, HidingEndsTheChase) {
    caught->transform()->SetPosition(Vector3(30.0f, 0.0f, -30.0f));
    RingWith(near);
    const double rungAt = Time::time();
    while (!resident->IsChasing() && Time::time() - rungAt < 5.0) Tick();
    ASSERT_TRUE(resident->IsChasing());
    // The prankster steps into the hiding place: the chase ends and nobody else is chosen.
    near->transform()->SetPosition(hide->transform()->position());
    Tick(3);
    EXPECT_TRUE(near->IsHiding());
    EXPECT_TRUE(resident->IsClueless());
    for (int i = 0; i < 100; ++i) {
        Tick();
        EXPECT_FALSE(resident->IsChasing());
    }
}

TEST_F(ResidentDayTest, WakingAnAwakeResidentKeepsItsCluelessPeriod) {
    near->transform()->SetPosition(Vector3(30.0f, 0.0f, -30.0f));
    caught->transform()->SetPosition(Vector3(-30.0f, 0.0f, -30.0f));
    resident->WakeUp();
    TickFor(1.0);
    auto* clueless = dynamic_cast<Resident::CluelessState*>(resident->CurrentState());
    ASSERT_NE(clueless, nullptr);
    const float timer = clueless->ReturnTimer();
    // The period is between 5 and 10 s and 1 s of it has gone, which leaves 4 to 9 s, with 0.03 s
    // of slack at the low end.
    EXPECT_GE(timer, 5.0f - 1.0f - 0.03f);
    EXPECT_LE(timer, 10.0f - 1.0f);
    EXPECT_GT(resident->WakeUpTime(), 0.9f);
    resident->WakeUp();
    EXPECT_FLOAT_EQ(resident->WakeUpTime(), 0.0f);
    Tick();
    EXPECT_EQ(resident->CurrentState(), clueless);
    // The same state object could have been entered again, so the timer decides: 6.00, say, must
    // become 5.98 after one tick, where a new entry would set a fresh period.
    EXPECT_NEAR(clueless->ReturnTimer(), timer - 0.02f, 1e-4f) << "not entered again";
    EXPECT_FALSE(clueless->IsReturning());
}

// Stunned, immune or frozen pranksters cannot be kicked, so they are never
// chosen: no chase that would be dropped on the next frame.
TEST_F(ResidentDayTest, APranksterThatCannotBeStunnedIsNeverChosen) {
    caught->transform()->SetPosition(Vector3(30.0f, 0.0f, -30.0f));
    RingWith(near);
    near->SetCanStun(false);
    const double rungAt = Time::time();
    // 4 s is well over the 1.05 s at most that waking takes, so the resident is up and out for
    // part of it.
    while (Time::time() - rungAt < 4.0) {
        Tick();
        ASSERT_FALSE(resident->IsChasing()) << "at " << Time::time() - rungAt << " s";
        EXPECT_EQ(resident->Target(), nullptr);
    }
    ASSERT_TRUE(resident->IsClueless()) << "awake and out";
    // Nothing else is changed here, so the chase that follows shows that this flag alone kept the
    // prankster from being chosen.
    near->SetCanStun(true);
    Tick(2);
    EXPECT_TRUE(resident->IsChasing());
    EXPECT_EQ(resident->Target(), near);
}

}  // namespace
