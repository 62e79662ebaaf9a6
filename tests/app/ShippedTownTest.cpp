// The shipped town scenes, loaded from their files: what their hierarchies
// deliver to the game's components.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/EventReporter.h"
#include "app/GameRunner.h"
#include "Scripts/BellBoard.h"
#include "Scripts/Building.h"
#include "Scripts/ProjectSettings.h"
#include "Scripts/Resident/Resident.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneFiles.h"
#include "engine/core/SceneManager.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "ostrel/Navigator/GlobalNavigator.h"
#include "ostrel/ResolutionChecker.h"
#include "support/TestWorld.h"

using namespace engine;
using ringaway_app::GameRunner;

namespace {

// Keeps a copy of each bell board event in order of arrival and drops the rest.
class BoardEvents : public ringaway_app::EventSink {
public:
    // The event is const, so `[]` cannot add a missing key and must not be used for one: each
    // event has to carry "ev".
    void OnGameEvent(double, int, const nlohmann::ordered_json& event) override {
        if (event["ev"] == "board") boards.push_back(event);
    }
    std::vector<nlohmann::ordered_json> boards;
};

// Whatever a scene left behind in the process, also when a check ends the test early.
class ShippedTownTest : public ::testing::Test {
protected:
    // A failed ASSERT returns from the test body and skips the resets written there, so they are
    // done here again. After a test that ran through they simply run a second time.
    void TearDown() override {
        Ostrel::Common::Navigator::GlobalNavigator::Release();
        Ostrel::Common::ResolutionChecker::Release();
        NavMesh::ResetAreas();
        LayerMask::ResetLayerNames();
        Physics::ResetSettings();
        Screen::Reset();
    }
};

// A resident of one house walking onto the closed board of another rings it
// and opens that house, in every stage scene.
TEST_F(ShippedTownTest, AResidentOnABellBoardRingsIt) {
    // Each scene gets a new engine in the same process, so what is static has to be reset at the
    // end of each pass or it would leak into the next scene.
    for (int scene : {2, 3, 4}) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        testing_support::LogCapture log;
        // Declared outside the inner block so that it outlives the reporter that writes to it, and
        // can be read after the engine is gone.
        BoardEvents events;
        {
            // A fixed seed before the scene loads keeps the run the same each time.
            Random::InitState(1);
            Engine engine;
            GameRunner::UseHeadlessScreen(engine, 450, 800);
            ProjectSettings::Apply();
            ASSERT_TRUE(SceneFiles::Install());
            SceneManager::LoadScene(scene);
            for (int i = 0; i < 3; ++i) engine.Tick(1.0 / 60.0);
            std::vector<Building*> buildings = Object::FindObjectsOfType<Building>();
            ASSERT_GE(buildings.size(), 2u);
            Building* home = buildings[0];
            Building* other = buildings[1];
            ASSERT_FALSE(home->Residents().empty());
            Resident* resident = home->Residents()[0].get();
            // Both are preconditions: the house must start closed, or finding it open at the end
            // would prove nothing about the ring.
            ASSERT_TRUE(resident->IsSleeping());
            ASSERT_TRUE(other->IsClosed());
            // Attached only after the first three frames, so boards[0] cannot be something from
            // the scene's start. The optional lets the reporter be ended by hand while the engine
            // still lives.
            std::optional<ringaway_app::EventReporter> reporter;
            reporter.emplace(events);
            // Warp sets the resident on the board without a walk across town; the 60 frames that
            // follow give the game one second to notice.
            resident->Agent()->Warp(other->BellBoardTf()->position());
            for (int i = 0; i < 60; ++i) engine.Tick(1.0 / 60.0);
            reporter.reset();
            EXPECT_FALSE(other->IsClosed()) << "the ring opened the other house";
            // Released inside the block, while the engine still exists; the resets after the block
            // wait until it is destroyed.
            Ostrel::Common::Navigator::GlobalNavigator::Release();
            Ostrel::Common::ResolutionChecker::Release();
        }
        ASSERT_FALSE(events.boards.empty());
        EXPECT_EQ(events.boards[0]["kind"], "resident");
        EXPECT_EQ(events.boards[0]["paid"], 0);
        // The event holds the board's state when it was rung, so `closed` is true here although
        // the house was open by the end of the run.
        EXPECT_EQ(events.boards[0]["closed"], true);
        // Counted after the engine's destruction, so errors logged while it shuts down are
        // included.
        EXPECT_EQ(log.Count(LogType::Error), 0u);
        NavMesh::ResetAreas();
        LayerMask::ResetLayerNames();
        Physics::ResetSettings();
    }
}

// Headless, nothing draws: the characters' animators go on through their
// states but leave the bodies (which only show) where the scene put them.
TEST_F(ShippedTownTest, HeadlessTheCharactersAnimateWithoutPosingTheirBodies) {
    testing_support::LogCapture log;
    {
        Random::InitState(1);
        Engine engine;
        GameRunner::UseHeadlessScreen(engine, 450, 800);
        // The premise of the test: with a headless screen the engine draws no frames.
        EXPECT_FALSE(engine.drawsFrames());
        ProjectSettings::Apply();
        ASSERT_TRUE(SceneFiles::Install());
        SceneManager::LoadScene(4);
        for (int i = 0; i < 3; ++i) engine.Tick(1.0 / 60.0);
        std::vector<Building*> buildings = Object::FindObjectsOfType<Building>();
        ASSERT_FALSE(buildings.empty());
        ASSERT_FALSE(buildings[0]->Residents().empty());
        Resident* resident = buildings[0]->Residents()[0].get();
        Animator* animator = resident->gameObject()->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        // In this mode the state machine keeps its time while the writes to the transforms are
        // left out.
        EXPECT_EQ(animator->cullingMode(), AnimatorCullingMode::CullUpdateTransforms);
        Transform* body = resident->transform()->Find("Body");
        ASSERT_NE(body, nullptr);
        // Taken after the first frames, so the comparison covers only the half second of ticks
        // below.
        const Vector3 scale = body->localScale();
        const Vector3 position = body->localPosition();
        const float time = animator->GetCurrentAnimatorStateInfo(0).normalizedTime();
        for (int i = 0; i < 30; ++i) engine.Tick(1.0 / 60.0);
        // Without this check a stopped animator would pass as well, since it too leaves the body
        // unmoved.
        EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime(), time);
        EXPECT_EQ(body->localScale(), scale) << "the idle breathing is not written";
        EXPECT_EQ(body->localPosition(), position);
        Ostrel::Common::Navigator::GlobalNavigator::Release();
        Ostrel::Common::ResolutionChecker::Release();
    }
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

}  // namespace
