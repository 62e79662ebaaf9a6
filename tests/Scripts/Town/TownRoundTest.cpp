/*
 * Plays a whole round of the town without a display and checks its accounts: the points of the
 * three pranksters must equal the worth read as each board is entered. PlayRound builds the town,
 * wraps the boards' OnEnter handlers to keep that tally, ticks the engine and collects scores and
 * logged errors. Running it twice with one seed shows that the round is repeatable.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Scripts/BellBoard.h"
#include "Scripts/Building.h"
#include "Scripts/FakePlayer/FakePlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "support/TestWorld.h"
#include "tests/Scripts/Town/TestTown.h"

using namespace engine;
using town_test::TestTown;

namespace {

struct RoundResult {
    std::vector<int> scores;  // bots, then the player
    int paid = 0;             // sum of the worth read at every board entry
    int rings = 0;
    std::size_t errors = 0;
};

// One headless round of the test town: three houses with one to three
// residents, two hiding places, four way points, two bots and an idle player.
RoundResult PlayRound(int seed, double seconds = 180.0) {
    RoundResult result;
    // Declared before the engine and read after engine.reset(), so errors logged while the engine
    // shuts down are counted as well.
    testing_support::LogCapture log;
    auto engine = std::make_unique<Engine>();
    {
        TestTown town;
        Random::InitState(seed);
        town.AddHouse(Vector3(-25.0f, 0.0f, 20.0f), 1);
        town.AddHouse(Vector3(0.0f, 0.0f, 20.0f), 2);
        town.AddHouse(Vector3(25.0f, 0.0f, 20.0f), 3);
        town.AddHidingPlace(Vector3(-12.0f, 0.0f, 4.0f));
        town.AddHidingPlace(Vector3(12.0f, 0.0f, 4.0f));
        town.AddWayPoints({Vector3(-30.0f, 0.0f, -10.0f), Vector3(0.0f, 0.0f, -20.0f), Vector3(30.0f, 0.0f, -10.0f),
                           Vector3(0.0f, 0.0f, 0.0f)});
        std::vector<Ditcher*> pranksters{town.MakeBot("Bot1", Vector3(-10.0f, 0.0f, -25.0f)),
                                         town.MakeBot("Bot2", Vector3(10.0f, 0.0f, -25.0f))};
        Ditcher* player = town.MakeDitcher("Player", Vector3(0.0f, 0.0f, -36.0f));
        player->SetCanStun(false);  // never touched the screen
        pranksters.push_back(player);
        town.InitPlaces();
        for (town_test::TownHouse& h : town.houses()) {
            Building* building = h.building;
            // Done after InitPlaces, so a handler installed there is kept and still called. The
            // wrapper reads the building's worth before passing the event on, because ringing may
            // change it.
            auto ring = std::move(h.board->OnEnter);
            h.board->OnEnter = [&result, building, ring = std::move(ring)] {
                result.paid += building->Score();
                ++result.rings;
                if (ring) ring();
            };
        }
        pranksters[0]->Init();
        pranksters[1]->Init();
        // Adding 0.5 rounds to the nearest whole frame: 180 / 0.02 gives 9000 even if the division
        // lands just below it and the cast cuts off the fraction.
        const int frames = static_cast<int>(seconds / 0.02 + 0.5);
        for (int i = 0; i < frames; ++i) engine->Tick(0.02);
        // Scores are read while the engine still runs, since the pranksters go away with it.
        for (Ditcher* d : pranksters) result.scores.push_back(d->Score());
    }
    engine.reset();
    result.errors = log.Count(LogType::Error);
    return result;
}

TEST(TownRoundTest, EveryPointComesFromABellAndTheSameSeedPlaysTheSameRound) {
    const RoundResult first = PlayRound(42);
    ASSERT_EQ(first.scores.size(), 3u);
    int total = 0;
    for (int s : first.scores) total += s;
    EXPECT_GT(first.rings, 0);
    EXPECT_EQ(total, first.paid);
    // Index 2 is the player, pushed after the two bots.
    EXPECT_EQ(first.scores[2], 0) << "the idle player never rang";
    EXPECT_EQ(first.errors, 0u);

    const RoundResult second = PlayRound(42);
    EXPECT_EQ(second.scores, first.scores);
    EXPECT_EQ(second.paid, first.paid);
    EXPECT_EQ(second.errors, 0u);
}

}  // namespace
