/*
 * Pins down the numeric limits of the bots' rules: five seconds in hiding, pursuers within ten
 * units, hiding places within twenty, and a minimum worth of one to four. The distance tests place
 * an object just inside and just outside the limit and ask the bot directly, with no tick in
 * between, so nothing can wander off the measured spot. The timed tests run the bot's own state
 * machine and watch its states.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "Scripts/FakePlayer/FakePlayer.h"
#include "Scripts/FakePlayer/HidingState.h"
#include "Scripts/FakePlayer/RunningAwayState.h"
#include "Scripts/HidingPlace.h"
#include "Scripts/Resident/Resident.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"
#include "tests/Scripts/Town/TestTown.h"

using namespace engine;
using testing_support::TestWorld;
using town_test::TestTown;
using town_test::TownHouse;

namespace {

// 1/32 s is exact in binary: five seconds are exactly 160 frames.
constexpr double kFrame = 1.0 / 32.0;
constexpr int kFiveSeconds = 160;

class BotRuleBoundsTest : public TestWorld {
protected:
    BotRuleBoundsTest() : TestWorld(kFrame) {}
    void TearDown() override {
        Ditcher::OnAddScore = nullptr;
    }

    // Tests the condition before each tick, so it costs no frame when already met and stops right
    // after the frame that fulfils it. At most seconds / kFrame ticks are run, for example 384 for
    // 12 s; the result tells whether the condition holds at the end.
    template <class F>
    bool TickUntil(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && !done(); ++i) Tick();
        return done();
    }

    // The resident's body: its child on the residents' layer.
    static SphereCollider* Body(const Resident* r) {
        // Looks at direct children only. Callers have to check for null before they use the body.
        for (Transform* child : r->transform()->children()) {
            GameObject* go = child->gameObject();
            if (go->layer() == town_test::kResidentLayer) return go->GetComponent<SphereCollider>();
        }
        return nullptr;
    }

    TestTown town;
};

TEST_F(BotRuleBoundsTest, AChasedBotHidesForExactlyFiveSecondsAtATime) {
    Random::InitState(9);
    TownHouse& house = town.AddHouse(Vector3(0.0f, 0.0f, 25.0f), 1);
    // About 7.2 units from the resident at the origin, so a bot hiding here still has its pursuer
    // within ten, as the check at the end of each spell needs.
    town.AddHidingPlace(Vector3(6.0f, 0.0f, -4.0f));
    town.AddWayPoints({Vector3(-30.0f, 0.0f, 30.0f)});
    town.InitPlaces();
    // Asleep in the street: a pursuer that neither moves nor goes home.
    house.residents[0]->Agent()->Warp(Vector3(0.0f, 0.0f, 0.0f));
    FakePlayer* bot = town.MakeBot("Bot", Vector3(3.0f, 0.0f, -10.0f), 0.0f);
    bot->Init();
    // Still chased when the time is up: out, and back in for another five seconds.
    for (int spell = 1; spell <= 2; ++spell) {
        SCOPED_TRACE("spell " + std::to_string(spell));
        ASSERT_TRUE(TickUntil([&] { return bot->IsIn<FakePlayer::HidingState>(); }, 12.0));
        // TickUntil stopped on the frame that began the hiding. The bot must still hide after 159
        // more ticks and leave on the 160th, which is exactly five seconds. The second spell shows
        // that the time starts afresh.
        for (int frame = 1; frame < kFiveSeconds; ++frame) {
            Tick();
            ASSERT_TRUE(bot->IsIn<FakePlayer::HidingState>()) << "left after " << frame << " frames";
        }
        // Without a pursuer at this moment the bot would have no reason to go on running, and the
        // expectation below would test something else.
        ASSERT_TRUE(bot->IsBeingChased());
        Tick();
        EXPECT_TRUE(bot->IsIn<FakePlayer::RunningAwayState>());
    }
}

TEST_F(BotRuleBoundsTest, AResidentOutOfItsHouseIsAPursuerWithinTen) {
    TownHouse& house = town.AddHouse(Vector3(0.0f, 0.0f, 25.0f), 1);
    town.InitPlaces();
    Resident* resident = house.residents[0];
    Resident* homeless = town.MakeResident("Homeless", Vector3(-35.0f, 0.0f, -35.0f), {});
    homeless->Init();
    FakePlayer* bot = town.MakeBot("Bot", Vector3(0.0f, 0.0f, -15.0f), 0.0f);
    Tick();
    ASSERT_NE(Body(resident), nullptr);
    ASSERT_NE(Body(homeless), nullptr);
    // Nobody is in reach to begin with, so a chase seen in a row below comes from the one figure
    // that row moves.
    ASSERT_FALSE(bot->IsBeingChased());

    // The reach is measured to the edge of the resident's body.
    struct Row {
        const char* name;
        Resident* who;
        float bodyRadius;
        Vector3 direction;
        float edge;
        bool chased;
    };
    // All of unit length (0.6 and 0.8 give 1), so multiplying by a distance lands exactly that far
    // away.
    const Vector3 east(1.0f, 0.0f, 0.0f), diagonal(0.6f, 0.0f, -0.8f), south(0.0f, 0.0f, -1.0f);
    const Row rows[] = {
        {"edge just inside", resident, 0.5f, east, 9.95f, true},
        {"edge just outside", resident, 0.5f, east, 10.05f, false},
        {"diagonal, just inside", resident, 0.5f, diagonal, 9.95f, true},
        {"diagonal, just outside", resident, 0.5f, diagonal, 10.05f, false},
        {"thin body, just inside", resident, 0.05f, south, 9.95f, true},
        {"thin body, just outside", resident, 0.05f, south, 10.05f, false},
        {"no house of its own, close by", homeless, 0.5f, east, 2.0f, false},
    };
    const Vector3 home = resident->transform()->position();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Body(r.who)->SetRadius(r.bodyRadius);
        // The centre goes one body radius beyond the wanted edge. An edge at 9.95 with radius 0.5
        // puts the centre at 10.45, so a rule that measured to the centre would fail this row.
        r.who->transform()->SetPosition(bot->transform()->position() + r.direction * (r.edge + r.bodyRadius));
        // A resident indoors is no pursuer either, so a false result would prove nothing about the
        // distance.
        ASSERT_FALSE(r.who->IsInBuilding());
        EXPECT_EQ(bot->IsBeingChased(), r.chased);
        // Moved out of reach again, so that the next row starts with no pursuer near.
        r.who->transform()->SetPosition(r.who == resident ? home : Vector3(-35.0f, 0.0f, -35.0f));
        Body(r.who)->SetRadius(0.5f);
    }
    // Indoors it is no pursuer, however close.
    bot->transform()->SetPosition(house.house.doorstep(1.0f));
    ASSERT_TRUE(resident->IsInBuilding());
    // Close enough to count by distance alone, which leaves being indoors as the reason for the
    // result below.
    ASSERT_LT((resident->transform()->position() - bot->transform()->position()).magnitude(), 10.0f);
    EXPECT_FALSE(bot->IsBeingChased());
}

TEST_F(BotRuleBoundsTest, LooksForHidingPlacesWithinTwenty) {
    FakePlayer* bot = town.MakeBot("Bot", Vector3(-20.0f, 0.0f, -20.0f), 0.0f);
    Tick();
    // The reach is measured to the edge of the hiding place's volume.
    struct Row {
        const char* name;
        float radius;
        Vector3 direction;
        float edge;
        bool found;
    };
    // Unit vectors again, so the distances in the rows hold in every direction.
    const Vector3 east(1.0f, 0.0f, 0.0f), diagonal(0.6f, 0.0f, 0.8f), north(0.0f, 0.0f, 1.0f);
    const Row rows[] = {
        {"edge just inside", 1.5f, east, 19.95f, true},
        {"edge just outside", 1.5f, east, 20.05f, false},
        {"diagonal, just inside", 1.5f, diagonal, 19.95f, true},
        {"diagonal, just outside", 1.5f, diagonal, 20.05f, false},
        {"small volume, just inside", 0.1f, north, 19.95f, true},
        {"small volume, just outside", 0.1f, north, 20.05f, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // As with the residents, the centre lies one radius past the edge: 19.95 + 1.5 = 21.45
        // must be found, while 20.05 + 0.1 = 20.15 must not, although its centre is nearer.
        HidingPlace* place = town.AddHidingPlace(bot->transform()->position() + r.direction * (r.edge + r.radius));
        place->GetComponent<SphereCollider>()->SetRadius(r.radius);
        place->Init();
        EXPECT_EQ(bot->FindClosestHidingPlace(), r.found ? place : nullptr);
        // Removed at once, because no tick runs between the rows and a place left standing could
        // be found by the next one.
        Object::DestroyImmediate(place->gameObject());
    }
}

// Counts the minimum worth that each bot state switch reports, by the state it leaves.
class MinScoreRecorder {
public:
    // The listener holds the address of this object. The destructor therefore has to remove it,
    // and copying is forbidden since a copy would remove the same token a second time.
    MinScoreRecorder() {
        token_ = FakePlayer::StateChanged.Add(
            [this](const FakePlayer& bot, const StateBase<FakePlayer>* from, const StateBase<FakePlayer>*) {
                // Listeners are told before the change takes place, so the minimum read here is
                // still the one drawn by the state being left. The very first switch has no state
                // to leave and is skipped.
                if (from != nullptr) ++byState[std::string(from->Name())][bot.MinScore()];
            });
    }
    ~MinScoreRecorder() { FakePlayer::StateChanged.Remove(token_); }
    MinScoreRecorder(const MinScoreRecorder&) = delete;
    MinScoreRecorder& operator=(const MinScoreRecorder&) = delete;
    // Adds up the counts of all minimum values for one state; a state that was never left gives 0.
    int Count(const std::string& state) const {
        auto it = byState.find(state);
        int n = 0;
        if (it != byState.end()) {
            for (const auto& [value, times] : it->second) n += times;
        }
        return n;
    }
    // State name, then minimum worth, then how many times that minimum was seen.
    std::map<std::string, std::map<int, int>> byState;

private:
    engine::Event<>::Token token_ = 0;
};

TEST_F(BotRuleBoundsTest, MinimumWorthIsDrawnFromOneToFour) {
    Random::InitState(21);
    // No bell sensor and a way point it stands on: Idle and Wondering take turns every frame,
    // and each of them draws a fresh minimum.
    town.AddWayPoints({Vector3(0.0f, 0.0f, 0.0f)});
    FakePlayer* bot = town.MakeBot("Bot", Vector3(0.0f, 0.0f, -10.0f), 0.0f);
    // Made before Init so that it hears the bot's switches from the start.
    MinScoreRecorder recorder;
    bot->Init();
    // Some 400 frames are needed if the two states swap every frame; 40 s allows 1280.
    ASSERT_TRUE(
        TickUntil([&] { return recorder.Count("Idle") >= 200 && recorder.Count("Wondering") >= 200; }, 40.0));
    for (const char* state : {"Idle", "Wondering"}) {
        SCOPED_TRACE(state);
        std::set<int> values;
        for (const auto& [value, times] : recorder.byState[state]) {
            values.insert(value);
            // Near-even: about 50 of 200 each.
            EXPECT_GE(times, 25) << value;
        }
        // The loop above sees just the values that turned up, so this comparison is what catches
        // one that was never drawn or lies outside the range.
        EXPECT_EQ(values, (std::set<int>{1, 2, 3, 4}));
    }
}

}  // namespace
