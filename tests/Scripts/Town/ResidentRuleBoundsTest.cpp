/*
 * Drives a resident frame by frame at 1/32 s and checks the limits of its own rules: which volume
 * holds a target, how fast it runs while and after kicking, and how long it stands clueless. The
 * fixture builds a resident and a target through TestTown, and the tests then move the target
 * between distances and tick the world. What counts is read back from the resident's state, agent
 * speed and return timer. Random draws are seeded, so the range checks give the same result on
 * each run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Scripts/Resident/CluelessState.h"
#include "Scripts/Resident/Resident.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "support/TestWorld.h"
#include "tests/Scripts/Town/TestTown.h"

using namespace engine;
using testing_support::TestWorld;
using town_test::StandingDitcher;
using town_test::TestTown;
using town_test::Volumes;

namespace {

// 1/32 s is exact in binary: frame 96 after waking ends at exactly 3 s.
constexpr double kFrame = 1.0 / 32.0;
const Vector3 kStreet(0.0f, 0.0f, -10.0f);
// Inside every volume but the catch volume, and outside all of them.
constexpr float kNear = 4.0f;
// Beyond the default chase radius of 16 even with the target's own 0.5 added, so a target placed
// here is lost.
constexpr float kFar = 30.0f;

// Residents with no house, out in the street: only their own rules act on them.
class ResidentRuleBoundsTest : public TestWorld {
protected:
    ResidentRuleBoundsTest() : TestWorld(kFrame) {}
    // OnAddScore is static, so a handler assigned during one test would otherwise still be there
    // for the next one.
    void TearDown() override { Ditcher::OnAddScore = nullptr; }

    // A resident that stands still (speed 0), so that only the distances the test sets count.
    Resident* MakeStandingResident(const Volumes& volumes = {}) {
        Resident* r = town.MakeResident("Resident", kStreet, volumes);
        r->Init();
        // Set after Init, so that no speed given during Init can undo the zero.
        r->Agent()->SetSpeed(0.0f);
        return r;
    }
    // Offsets along x alone. The target's collider adds 0.5 of reach: at 10 it is still outside a
    // volume of 6, and at 14 outside one of 12, so the rows below leave a clear margin.
    static void PlaceAt(Ditcher* d, const Resident* r, float distance) {
        d->transform()->SetPosition(r->transform()->position() + Vector3(distance, 0.0f, 0.0f));
    }
    // Gives null when the current state is another one, which the tests use as their check for "is
    // clueless". The state belongs to the resident, so the pointer is fetched again after each
    // tick and not kept.
    static Resident::CluelessState* Clueless(const Resident* r) {
        return dynamic_cast<Resident::CluelessState*>(r->CurrentState());
    }
    static void Destroy(Component* c) { Object::DestroyImmediate(c->gameObject()); }

    TestTown town;
};

// Each row counts its frames from WakeUp: one tick, then frame - 2 more, then the checked one. For
// 95 that is 1 + 93 + 1, or 2.96875 s; for 96 it is 3 s exactly, where the rule changes over.
TEST_F(ResidentRuleBoundsTest, FirstSearchVolumeHoldsTheTargetForThreeSecondsThenOnlyTheChaseVolume) {
    struct Row {
        const char* name;
        Volumes volumes;  // first search, chase, catch
        float distance;   // where the target stands on the checked frame
        int frame;        // frames since waking
        bool chasing;
    };
    const Row rows[] = {
        {"only in the first-search volume, just before 3 s", {16.0f, 6.0f, 1.5f}, 10.0f, 95, true},
        {"only in the first-search volume, at 3 s", {16.0f, 6.0f, 1.5f}, 10.0f, 96, false},
        {"only in the chase volume, just before 3 s", {12.0f, 16.0f, 1.5f}, 14.0f, 95, false},
        {"only in the chase volume, at 3 s", {12.0f, 16.0f, 1.5f}, 14.0f, 96, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Resident* resident = MakeStandingResident(r.volumes);
        StandingDitcher* target = town.MakeDitcher("Target", Vector3::zero());
        PlaceAt(target, resident, kNear);
        // This frame comes before waking and is not part of the count that WakeUpTime is compared
        // with.
        Tick();
        resident->WakeUp();
        Tick();
        ASSERT_TRUE(resident->IsChasing());
        EXPECT_EQ(resident->Target(), target);
        Tick(r.frame - 2);
        ASSERT_TRUE(resident->IsChasing());
        // The target stays at kNear, inside both volumes, until the last frame, so the result
        // depends on that frame's distance alone.
        PlaceAt(target, resident, r.distance);
        Tick();
        EXPECT_FLOAT_EQ(resident->WakeUpTime(), static_cast<float>(r.frame * kFrame));
        EXPECT_EQ(resident->IsChasing(), r.chasing);
        Destroy(target);
        Destroy(resident);
    }
}

TEST_F(ResidentRuleBoundsTest, KickRunsAtTwelveAndAHalfThenBackBetweenSixAndSevenPointOne) {
    Random::InitState(13);
    Resident* resident = MakeStandingResident();
    resident->Agent()->SetSpeed(3.0f);  // neither a kicking nor a walking speed
    std::vector<float> after;
    for (int kick = 0; kick < 80; ++kick) {
        SCOPED_TRACE("kick " + std::to_string(kick));
        // The agent has a real speed here and may have moved during the last kick, so it goes back
        // to the same start.
        resident->Agent()->Warp(kStreet);
        StandingDitcher* target = town.MakeDitcher("Target", Vector3::zero());
        PlaceAt(target, resident, 1.0f);
        Tick();
        resident->WakeUp();
        for (int i = 0; i < 4 && !resident->IsCatching(); ++i) Tick();
        ASSERT_TRUE(resident->IsCatching());
        // The cap of 100 frames, a little over 3 s, turns a kick that never ends into a failed
        // assertion and not a hang.
        for (int i = 0; i < 100 && resident->IsCatching(); ++i) {
            ASSERT_FLOAT_EQ(resident->Agent()->speed(), 12.5f);
            Tick();
        }
        ASSERT_FALSE(resident->IsCatching());
        ASSERT_TRUE(target->IsCaught());
        after.push_back(resident->Agent()->speed());
        Destroy(target);
    }
    for (float speed : after) {
        EXPECT_GE(speed, 6.0f);
        EXPECT_LE(speed, 7.1f);
    }
    // Drawn afresh each time, over the whole range.
    const auto [lo, hi] = std::minmax_element(after.begin(), after.end());
    // If 80 draws spread evenly over a width of 1.1, about 7 fall in the lowest 0.1 and as many in
    // the highest, so a narrower range would show here.
    EXPECT_LT(*lo, 6.1f);
    EXPECT_GT(*hi, 7.0f);
}

TEST_F(ResidentRuleBoundsTest, LaterCluelessPausesSpanOneToTwoSeconds) {
    Random::InitState(17);
    Resident* resident = MakeStandingResident();
    StandingDitcher* target = town.MakeDitcher("Target", Vector3::zero());
    PlaceAt(target, resident, kNear);
    Tick();
    resident->WakeUp();
    // No tick runs between WakeUp and this check: waking itself must enter the clueless state.
    ASSERT_NE(Clueless(resident), nullptr);
    // The first pause after waking is the long one.
    const float first = Clueless(resident)->ReturnTimer();
    EXPECT_GE(first, 5.0f);
    EXPECT_LE(first, 10.0f);

    std::vector<float> pauses;
    for (int loss = 0; loss < 300; ++loss) {
        SCOPED_TRACE("lost chase " + std::to_string(loss));
        PlaceAt(target, resident, kNear);
        Tick();
        ASSERT_TRUE(resident->IsChasing());
        PlaceAt(target, resident, kFar);
        Tick();
        ASSERT_NE(Clueless(resident), nullptr);
        const float pause = Clueless(resident)->ReturnTimer();
        pauses.push_back(pause);
        // The first 12 pauses are played out in full; the others add just their drawn length to
        // the range check.
        if (loss < 12) {
            // It stands clueless that long, then heads home.
            int frames = 0;
            while (!Clueless(resident)->IsReturning() && frames < 100) {
                Tick();
                ++frames;
            }
            // The pause ends on the first frame that reaches it, so the count is rounded up. A
            // pause of 1.51 s needs 49 frames, or 1.53125 s, which is less than one frame over.
            // The 1e-4 absorbs float error.
            EXPECT_GT(frames * kFrame, pause - 1e-4);
            EXPECT_LE(frames * kFrame, pause + kFrame + 1e-4);
        }
    }
    for (float pause : pauses) {
        EXPECT_GE(pause, 1.0f);
        EXPECT_LE(pause, 2.0f);
    }
    const auto [lo, hi] = std::minmax_element(pauses.begin(), pauses.end());
    // 300 draws over one second put about 6 in each outer 0.02 if they spread evenly.
    EXPECT_LT(*lo, 1.02f);
    EXPECT_GT(*hi, 1.98f);
}

}  // namespace
