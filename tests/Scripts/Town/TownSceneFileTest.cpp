// The test town as a scene document: tests/Scripts/Town/town.json, written
// from the town built in code (regenerate with
// --gtest_also_run_disabled_tests --gtest_filter='*WriteTownScene*').

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Scripts/BellBoard.h"
#include "Scripts/Building.h"
#include "Scripts/FakePlayer/FakePlayer.h"
#include "Scripts/HidingPlace.h"
#include "engine/core/Random.h"
#include "engine/core/SceneDocument.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "support/TestWorld.h"
#include "tests/Scripts/Town/TestTown.h"

// Registers the class under its name, so the document's "Player" entry can be turned into a
// component again. It stands outside the unnamed namespace and names the type in full.
ENGINE_COMPONENT(town_test::StandingDitcher)

namespace {

using namespace engine;

using town_test::TownFile;

// Overwrites town.json in the source tree, which is why it runs on request only. The layout
// repeats the one in TownRoundTest. Houses, hiding places and bots are saved before any Init; the
// player has had its Init inside MakeDitcher.
TEST(TownSceneFileTest, DISABLED_WriteTownScene) {
    Engine engine;
    town_test::TestTown town;
    town.AddHouse(Vector3(-25.0f, 0.0f, 20.0f), 1);
    town.AddHouse(Vector3(0.0f, 0.0f, 20.0f), 2);
    town.AddHouse(Vector3(25.0f, 0.0f, 20.0f), 3);
    town.AddHidingPlace(Vector3(-12.0f, 0.0f, 4.0f));
    town.AddHidingPlace(Vector3(12.0f, 0.0f, 4.0f));
    town.AddWayPoints({Vector3(-30.0f, 0.0f, -10.0f), Vector3(0.0f, 0.0f, -20.0f), Vector3(30.0f, 0.0f, -10.0f),
                       Vector3(0.0f, 0.0f, 0.0f)});
    town.MakeBot("Bot1", Vector3(-10.0f, 0.0f, -25.0f));
    town.MakeBot("Bot2", Vector3(10.0f, 0.0f, -25.0f));
    town.MakeDitcher("Player", Vector3(0.0f, 0.0f, -36.0f));
    DocumentContext context;
    nlohmann::json doc = SceneDocument::Write(SceneManager::GetActiveScene().GetRootGameObjects(), context);
    // A warning here fails the run, but the file is written all the same.
    EXPECT_TRUE(context.warnings.empty());
    std::ofstream(TownFile()) << doc.dump(1) << "\n";
}

// Scores are listed with the bots first and then the player; `paid` is the tally they must add up
// to.
struct Outcome {
    std::vector<int> scores;
    int paid = 0;
    int rings = 0;
    std::size_t errors = 0;
};

Outcome PlayTownFile(int seed) {
    Outcome out;
    testing_support::LogCapture log;
    {
        Engine engine;
        town_test::LoadTownFile();

        // Seeded after loading and before the first Init, so draws made while loading cannot shift
        // the round.
        Random::InitState(seed);
        for (Building* b : Object::FindObjectsOfType<Building>()) {
            b->Init();
            BellBoard* board = b->GetBellBoard();
            // A building without a board is still initialised; it just adds nothing to the tally.
            if (board == nullptr) continue;
            auto ring = std::move(board->OnEnter);
            board->OnEnter = [&out, b, ring = std::move(ring)] {
                // The worth is read before the original handler runs, as that may change it.
                out.paid += b->Score();
                ++out.rings;
                if (ring) ring();
            };
        }
        for (HidingPlace* p : Object::FindObjectsOfType<HidingPlace>()) p->Init();
        std::vector<Ditcher*> pranksters;
        for (FakePlayer* bot : Object::FindObjectsOfType<FakePlayer>()) {
            bot->Init();
            pranksters.push_back(bot);
        }
        for (auto* player : Object::FindObjectsOfType<town_test::StandingDitcher>()) {
            player->Init();
            // Init runs first, as in MakeDitcher, so that the flag set here is the one that lasts.
            player->SetCanStun(false);
            pranksters.push_back(player);
        }
        EXPECT_EQ(pranksters.size(), 3u);
        // 9000 frames of 0.02 s make a round of 180 s.
        for (int i = 0; i < 9000; ++i) engine.Tick(0.02);
        for (Ditcher* d : pranksters) out.scores.push_back(d->Score());
        // No TestTown exists here whose destructor would do it, so the global names are reset by
        // hand.
        NavMesh::ResetAreas();
        LayerMask::ResetLayerNames();
    }
    // The engine's scope has closed by now, so errors from its shutdown are included.
    out.errors = log.Count(LogType::Error);
    return out;
}

TEST(TownSceneFileTest, TheTownLoadsFromItsDocumentAndPlaysARound) {
    ASSERT_TRUE(std::filesystem::exists(TownFile()));
    Outcome a = PlayTownFile(42);
    EXPECT_GT(a.rings, 0);
    int sum = 0;
    for (int s : a.scores) sum += s;
    EXPECT_EQ(sum, a.paid) << "every point comes from a bell";
    EXPECT_EQ(a.errors, 0u);
    Outcome b = PlayTownFile(42);
    // The seed is the same, so a difference here means that something outside the seeded draws
    // affects the round.
    EXPECT_EQ(a.scores, b.scores);
}

}  // namespace
