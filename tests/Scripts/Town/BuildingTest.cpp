/*
 * Follows a house through the ringing of its bell: what a ring pays, when the door opens, how the
 * residents wake and come home, and when the house is worth its full price again. Ring moves a
 * standing prankster onto the board and off again, and the tests then tick the world while
 * comparing the building's state with the residents'. The random seed is fixed in each test, and
 * the checks allow for the whole range of the random delays.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Scripts/Building.h"
#include "Scripts/Resident/Resident.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "support/TestWorld.h"
#include "tests/Scripts/Town/TestTown.h"

using namespace engine;
using testing_support::TestWorld;
using town_test::StandingDitcher;
using town_test::TestTown;
using town_test::TownHouse;

namespace {

// A spot off every board used here, where the prankster waits between rings.
const Vector3 kAway(30.0f, 0.0f, -30.0f);

// A figure that is no prankster.
class Passer : public CharacterBase {
protected:
    std::unique_ptr<CharacterMover> _GetMover() override {
        return std::make_unique<town_test::StandingMover>(transform(), animator());
    }
};

class BuildingTest : public TestWorld {
protected:
    void TearDown() override { Ditcher::OnAddScore = nullptr; }

    // Touches the board and steps back out of it; returns the points paid.
    int Ring(StandingDitcher* d, TownHouse& h) {
        // Takes two frames: one to touch the board and one to leave it, so that the next call
        // counts as a new touch. The result is the difference in score, since the prankster keeps
        // its points from earlier rings.
        const int before = d->Score();
        d->transform()->SetPosition(h.board->transform()->position());
        Tick();
        d->transform()->SetPosition(kAway);
        Tick();
        return d->Score() - before;
    }

    TestTown town;
};

TEST_F(BuildingTest, WorthFollowsTheDoorAndTheResidentsComingHome) {
    for (int n : {1, 2, 3}) {
        SCOPED_TRACE(n);
        Random::InitState(10 + n);
        // The houses of earlier rounds stay in the world, so they are set side by side at x = -25,
        // 0 and 25.
        TownHouse& h = town.AddHouse(Vector3(-25.0f + 25.0f * static_cast<float>(n - 1), 0.0f, 20.0f), n);
        h.building->Init();
        StandingDitcher* d = town.MakeDitcher("D", kAway);
        // An empty house is worth 1 and each resident at home adds 2, which makes 3, 5 and 7 for
        // the three sizes.
        EXPECT_EQ(h.building->Score(), 2 * n + 1);
        EXPECT_TRUE(h.building->IsClosed());
        for (Resident* r : h.residents) EXPECT_TRUE(r->IsSleeping());

        // The second day shows that a house whose residents are all back behaves like a new one.
        for (int day = 0; day < 2; ++day) {
            SCOPED_TRACE(day);
            const double rungAt = Time::time();
            EXPECT_EQ(Ring(d, h), 2 * n + 1);
            // The door opens 0.1 to 0.75 s after the ring.
            while (h.building->IsClosed() && Time::time() - rungAt < 1.0) Tick();
            const double openedAt = Time::time() - rungAt;
            // The time was taken before the two frames of Ring, and the door can be seen open only
            // at the end of a frame, so both limits get a few frames of slack.
            EXPECT_GE(openedAt, 0.1 - 0.02);
            EXPECT_LE(openedAt, 0.75 + 0.06);
            EXPECT_EQ(h.building->Score(), 1);
            EXPECT_EQ(Ring(d, h), 1) << "an open house pays 1";

            // Woken one by one in list order, 0 to 0.3 s apart; home one by one.
            std::vector<double> wokeAt(h.residents.size(), -1.0);
            int home = 0;
            bool closedBeforeLast = false;
            double lastWake = Time::time();
            // The limit of 60 s turns a resident that never comes back into a failure below
            // instead of an endless loop.
            while (home < n && Time::time() - rungAt < 60.0) {
                Tick();
                for (std::size_t i = 0; i < h.residents.size(); ++i) {
                    Resident* r = h.residents[i];
                    // Notes the first time each resident is seen awake; -1 stands for not yet. The
                    // wait is measured from the previous waking, or from the second ring for the
                    // first resident.
                    if (wokeAt[i] < 0 && !r->IsSleeping()) {
                        wokeAt[i] = Time::time();
                        if (i > 0) {
                            EXPECT_GE(wokeAt[i - 1], 0.0) << "woken in order";
                        }
                        EXPECT_LE(wokeAt[i] - lastWake, 0.3 + 0.041);
                        lastWake = wokeAt[i];
                    }
                }
                int sleeping = 0;
                for (std::size_t i = 0; i < h.residents.size(); ++i) {
                    // A resident that has not woken yet is asleep too, but has not come home, so
                    // it must not be counted.
                    sleeping += wokeAt[i] >= 0 && h.residents[i]->IsSleeping() ? 1 : 0;
                }
                if (sleeping > home) {
                    // The first clueless period alone lasts 5 to 10 s.
                    if (home == 0) {
                        EXPECT_GE(Time::time() - rungAt, 5.0);
                    }
                    home = sleeping;
                    // The worth grows with each return: with two residents it goes from 1 to 3 to
                    // 5.
                    EXPECT_EQ(h.building->Score(), 1 + 2 * home);
                    // The door must stay open until the last resident is in, so a closed door seen
                    // at an earlier return is remembered and fails the test below.
                    if (home < n) closedBeforeLast = closedBeforeLast || h.building->IsClosed();
                }
            }
            ASSERT_EQ(home, n) << "residents stayed out";
            EXPECT_FALSE(closedBeforeLast);
            EXPECT_TRUE(h.building->IsClosed());
            EXPECT_EQ(h.building->Score(), 2 * n + 1);
            for (Resident* r : h.residents) EXPECT_TRUE(h.building->IsAtHome(r));
        }
        // The next round makes its own prankster, so this one is taken out at once.
        Object::DestroyImmediate(d->gameObject());
    }
}

TEST_F(BuildingTest, TwoRingsBeforeTheDoorOpensBothPayInFullAndWakeTwice) {
    Random::InitState(7);
    TownHouse& h = town.AddHouse(Vector3(0.0f, 0.0f, 20.0f), 2);
    town.InitPlaces();
    StandingDitcher* d = town.MakeDitcher("D", kAway);
    // Rings two frames apart: the first delay is at least 0.1 s, so the house is still closed.
    EXPECT_EQ(Ring(d, h), 5);
    EXPECT_TRUE(h.building->IsClosed());
    // Two calls of Ring take four frames, which ends before the earliest opening, so the second
    // touch still meets a closed house and pays 2 * 2 + 1 = 5 again.
    EXPECT_EQ(Ring(d, h), 5);

    std::vector<int> wakes(h.residents.size(), 0);
    std::vector<float> lastWakeTime(h.residents.size(), 0.0f);
    std::vector<bool> wasSleeping(h.residents.size(), true);
    // The latest waking is about 1.35 s after a ring: 0.75 s for the door and up to 0.3 s for each
    // of the two residents.
    for (int frame = 0; frame < 100; ++frame) {  // 2 s: both sequences are over
        Tick();
        for (std::size_t i = 0; i < h.residents.size(); ++i) {
            Resident* r = h.residents[i];
            const bool woke = wasSleeping[i] && !r->IsSleeping();
            // A resident that is already awake shows a second waking by its time jumping back,
            // since the value otherwise does not fall between frames.
            const bool reset = !wasSleeping[i] && r->WakeUpTime() < lastWakeTime[i];
            wakes[i] += woke || reset ? 1 : 0;
            wasSleeping[i] = r->IsSleeping();
            lastWakeTime[i] = r->WakeUpTime();
        }
    }
    for (int w : wakes) EXPECT_EQ(w, 2);
    EXPECT_FALSE(h.building->IsClosed());
    // The residents stay out for at least five seconds, so after two nobody is home and the house
    // is worth its bare 1.
    EXPECT_EQ(h.building->Score(), 1);
}

TEST_F(BuildingTest, AnyFigureRingsButOnlyAPranksterIsPaid) {
    Random::InitState(2);
    TownHouse& h = town.AddHouse(Vector3(0.0f, 0.0f, 20.0f), 1);
    town.InitPlaces();
    StandingDitcher* d = town.MakeDitcher("D", kAway);
    GameObject* go = Make("Passer");
    go->transform()->SetPosition(h.board->transform()->position());
    town_test::AddTrigger(go, 0.5f);
    go->AddComponent<Passer>()->Init();
    int ditcherPaid = 0;
    // Counts payments, not rings. The callback refers to a local variable, so TearDown has to
    // clear it.
    Ditcher::OnAddScore = [&] { ++ditcherPaid; };
    // Just longer than the longest opening delay of 0.75 s.
    TickFor(0.8);
    EXPECT_FALSE(h.building->IsClosed()) << "the passer rang the bell";
    EXPECT_EQ(ditcherPaid, 0);
    EXPECT_EQ(h.building->Score(), 1);
    // Leaving and re-entering pays again; no cooldown.
    EXPECT_EQ(Ring(d, h), 1);
    EXPECT_EQ(Ring(d, h), 1);
    EXPECT_EQ(ditcherPaid, 2);
}

}  // namespace
