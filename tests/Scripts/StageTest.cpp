/*
 * Plays whole rounds frame by frame against a small scene built in code, and checks the countdown,
 * the round clock, the stored progress, the first touch and the camera easing. SetUp points the
 * data path at an empty folder and builds the scene; a test then feeds input and calls TickTo with
 * an absolute frame number, so expectations can be written as frame constants. Preferences, input,
 * the navigator and the score callback are process-wide, so TearDown puts them back before the
 * next test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Scripts/Ditcher.h"
#include "Scripts/PlayableCharacter.h"
#include "Scripts/Stage.h"
#include "Scripts/Tracker.h"
#include "Scripts/StoredProgress.h"
#include "engine/core/DataPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "ostrel/Navigator/GlobalNavigator.h"
#include "support/TestWorld.h"
#include "tests/Scripts/SceneFields.h"

using namespace engine;
using scripts_test::AssignFields;
using testing_support::TestWorld;

namespace {

// A quarter second is exact in binary: the countdown lands on its thresholds.
constexpr double kFrame = 0.25;
// Frames after which the countdown changes (the set-up runs in frame 1).
constexpr int kTwoFrame = 5, kOneFrame = 9, kGoFrame = 13, kHideFrame = 15;
// The clock starts at "GO!" and loses a quarter second per frame.
constexpr int kLastFrameAtZero = kGoFrame + 720;

class StageTest : public TestWorld {
protected:
    // Fixes the frame length at a quarter second, so frame numbers convert to exact times: frame
    // 13 is 12 frames, or 3 s, after the set-up frame.
    StageTest() : TestWorld(kFrame) {}

    Stage* stage = nullptr;
    PlayableCharacter* player = nullptr;
    Tracker* rig = nullptr;
    TextLabel* startLabel = nullptr;
    TextLabel* clock = nullptr;
    GameObject* clockPanel = nullptr;
    GameObject* playerLabel = nullptr;

    // The order matters: the old override is saved before it is replaced, the folder is emptied
    // before the preferences are reloaded from it, and the scene comes last so that the stage
    // meets clean preferences in its first frame.
    void SetUp() override {
        Input::Feed().Clear();
        hadOverride_ = DataPath::HasOverride();
        if (hadOverride_) oldDataPath_ = DataPath::Get();
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("ringaway_stage_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that broke off may have left a folder of the same name, and its progress would
        // spoil the tests that expect none.
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        DataPath::Set(dataDir_);
        PlayerPrefs::Reload();
        BuildScene();
    }

    void TearDown() override {
        // The stage sets up the process-wide navigator and the score callback: leave neither to the next suite.
        Ostrel::Common::Navigator::GlobalNavigator::Release();
        Ditcher::OnAddScore = nullptr;
        Input::Feed().Clear();
        // An override that was in force before the test is put back; without one the path is
        // reset, since setting an empty path would itself be an override.
        if (hadOverride_) {
            DataPath::Set(oldDataPath_);
        } else {
            DataPath::Reset();
        }
        PlayerPrefs::Reload();
        // The overload with an error code does not throw on a file system error, so a folder that
        // cannot be deleted does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    // Called by SetUp and again between the rows of the round-end test. That test destroys just
    // the stage's object, so the older player, rig and labels stay in the world while the
    // fixture's pointers move on to the new ones.
    void BuildScene() {
        playerLabel = Make("PlayerLabel");
        auto* rtf = playerLabel->AddComponent<RectTransform>();
        player = Make("Player")->AddComponent<PlayableCharacter>();
        AssignFields(player, {}, {{"_rtf", rtf}});

        rig = Make("Rig")->AddComponent<Tracker>();
        rig->ChangeTarget(player->transform());
        // The start values of the camera: the easing tests expect it to go from 12.5 to 25 in
        // radius and from 45 to 15 in elevation.
        rig->SetRadius(12.5f);
        rig->SetElevation(45.0f);

        startLabel = Make("StartTimer")->AddComponent<TextLabel>();
        startLabel->SetText("Ready");
        clockPanel = Make("ClockPanel");
        GameObject* clockGo = Make("Clock");
        // The stage is handed the clock but not the panel, yet the tests expect the panel to go on
        // and off with the round. The clock must therefore hang below the panel.
        clockGo->transform()->SetParent(clockPanel->transform(), false);
        clock = clockGo->AddComponent<TextLabel>();

        stage = Make("Stage")->AddComponent<Stage>();
        // The first list holds plain numbers and the second references to objects, both keyed by
        // the field's name. They must be set before the first tick, in which the stage sets itself
        // up.
        AssignFields(stage, {}, {{"_playableCharacter", player}, {"_playerTracker", rig},
                                 {"_startTimerTmp", startLabel}, {"_timerTmp", clock}});
    }

    // Ticks until the given frame count (1-based) has run.
    void TickTo(int frame) { Tick(frame - frames_); frames_ = frame; }

    // The last frame reached through TickTo. A plain Tick does not advance it, so a test that
    // mixes the two must not rely on the frame constants afterwards unless it rebuilds the scene
    // and sets this to 0.
    int frames_ = 0;

private:
    bool hadOverride_ = false;
    std::filesystem::path oldDataPath_;
    std::filesystem::path dataDir_;
};

TEST_F(StageTest, CountdownTextsAndRoundStart) {
    struct Row {
        int frame;
        const char* text;
        bool labelActive, started;
    };
    // Each change is checked on the frame before it and on the frame itself, so a threshold that
    // is one frame early or late fails.
    const Row rows[] = {
        {1, "Ready", true, false},       {kTwoFrame - 1, "Ready", true, false}, {kTwoFrame, "2", true, false},
        {kOneFrame - 1, "2", true, false}, {kOneFrame, "1", true, false},       {kGoFrame - 1, "1", true, false},
        {kGoFrame, "GO!", true, true},   {kHideFrame - 1, "GO!", true, true},  {kHideFrame, "GO!", false, true},
    };
    for (const Row& r : rows) {
        TickTo(r.frame);
        SCOPED_TRACE(testing::Message() << "frame " << r.frame);
        EXPECT_EQ(startLabel->text(), r.text);
        EXPECT_EQ(startLabel->gameObject()->activeSelf(), r.labelActive);
        EXPECT_EQ(stage->IsStarted(), r.started);
        EXPECT_EQ(player->IsMovable(), r.started);
        EXPECT_EQ(playerLabel->activeSelf(), r.started);
        EXPECT_EQ(clockPanel->activeSelf(), r.started);
        // No touch is fed in this test, so the player cannot stun even after the round has
        // started.
        EXPECT_FALSE(player->CanStun());
    }
    // Way divided by time: the radius has 12.5 to go (12.5 to 25) and the elevation 30 (45 to 15),
    // both in 3.5 s.
    EXPECT_NEAR(stage->CamMovingRadSpeed(), 12.5f / 3.5f, 1e-5f);
    EXPECT_NEAR(stage->CamMovingElevationSpeed(), 30.0f / 3.5f, 1e-5f);
}

TEST_F(StageTest, FrameLongerThanASecondPassesTwoThresholds) {
    const float oldMax = Time::maximumDeltaTime();
    // The limit is raised above 1.5 s so that the long frames below are not cut short.
    Time::SetMaximumDeltaTime(2.0f);
    SetFrameTime(1.5);
    Tick();
    EXPECT_EQ(startLabel->text(), "Ready");
    // The countdown stands at 1.5 s, past the first threshold at 1 s but not the second at 2 s.
    Tick();
    EXPECT_EQ(startLabel->text(), "2");
    EXPECT_FALSE(stage->IsStarted());
    Tick();  // "1" and "GO!" in one frame
    EXPECT_EQ(startLabel->text(), "GO!");
    EXPECT_TRUE(stage->IsStarted());
    EXPECT_EQ(stage->RoundTimer(), 180.0f);
    EXPECT_TRUE(startLabel->gameObject()->activeSelf());
    // The label is due to vanish half a second after the start, so this 1.5 s frame hides it. The
    // timer loses one whole frame, 180 - 1.5 = 178.5, and the clock drops the fraction: 2 min 58
    // s.
    Tick();
    EXPECT_FALSE(startLabel->gameObject()->activeSelf());
    EXPECT_EQ(stage->RoundTimer(), 178.5f) << "the round started once";
    EXPECT_EQ(clock->text(), "02:58");
    // The limit is global. The checks above are all EXPECTs, which do not return early, so this
    // line is reached even when one of them fails.
    Time::SetMaximumDeltaTime(oldMax);
}

TEST_F(StageTest, ClockEndsTheRoundOnTheFirstFrameBelowZeroAndStoresProgress) {
    struct Row {
        const char* name;
        bool stored;
        int stage, score, playerScore;
        int expectStage, expectScore;
    };
    // The second row would overflow both numbers: the stage cannot go above INT_MAX, and INT_MAX -
    // 3 + 7 must stop there too. The last row also feeds the checks after the loop, so it has to
    // stay last.
    const Row rows[] = {
        {"fresh install", false, 0, 0, 7, 2, 7},
        {"the top of the range", true, INT_MAX, INT_MAX - 3, 7, INT_MAX, INT_MAX},
        {"stored progress", true, 5, 10, 0, 6, 10},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The first row uses the scene from SetUp. Later rows drop the finished stage, let a frame
        // pass and start counting again from 0, so that the frame constants fit the new stage.
        if (frames_ != 0) {
            Object::Destroy(stage->gameObject());
            Tick();
            BuildScene();
            frames_ = 0;
        }
        // Clears what the row before has stored, ahead of the new stage's first frame.
        PlayerPrefs::DeleteAll();
        if (r.stored) StoredProgress::Store(r.stage, r.score);
        TickTo(1);
        player->AddScore(r.playerScore);
        TickTo(kGoFrame + 1);
        EXPECT_EQ(clock->text(), "02:59");
        // Four frames before zero exactly 1.0 s is left; one frame later it is 0.75 s, which the
        // clock shows as 00:00 because it rounds down.
        TickTo(kLastFrameAtZero - 4);
        EXPECT_EQ(clock->text(), "00:01");
        TickTo(kLastFrameAtZero - 3);
        EXPECT_EQ(clock->text(), "00:00");
        TickTo(kLastFrameAtZero);
        EXPECT_EQ(stage->RoundTimer(), 0.0f);
        EXPECT_TRUE(stage->IsStarted()) << "zero left is not the end";
        // Nothing is written while the round still runs: the key exists just in the rows that
        // stored it beforehand.
        EXPECT_EQ(PlayerPrefs::HasKey(StoredProgress::STAGE_KEY), r.stored);
        Input::Feed().PressPointer(0);  // seen in the last frame, which ends before the first touch
        TickTo(kLastFrameAtZero + 1);
        EXPECT_FALSE(stage->IsPlaying());
        EXPECT_FALSE(player->CanStun());
        Input::Feed().ReleasePointer(0);
        EXPECT_FALSE(stage->IsStarted());
        EXPECT_FALSE(player->IsMovable());
        EXPECT_EQ(clock->text(), "00:00");
        EXPECT_FALSE(clockPanel->activeSelf());
        // The fallback of -1 is none of the expected values, so a missing key cannot pass for a
        // stored one.
        EXPECT_EQ(PlayerPrefs::GetInt(StoredProgress::STAGE_KEY, -1), r.expectStage);
        EXPECT_EQ(PlayerPrefs::GetInt(StoredProgress::SCORE_KEY, -1), r.expectScore);
        TickTo(kLastFrameAtZero + 20);
        EXPECT_EQ(stage->RoundTimer(), -0.25f) << "nothing runs after the end";
        EXPECT_EQ(PlayerPrefs::GetInt(StoredProgress::STAGE_KEY, -1), r.expectStage);
    }
    PlayerPrefs::Reload();  // and it is on disk
    EXPECT_EQ(PlayerPrefs::GetInt(StoredProgress::STAGE_KEY, -1), 6);
    EXPECT_EQ(PlayerPrefs::GetInt(StoredProgress::SCORE_KEY, -1), 10);
}

TEST_F(StageTest, AStoredStageBelowTheFirstIsReportedAndTheRoundStoresTheNextOne) {
    const std::string stored = R"({"Stage": 0, "Score": 10})";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the reload reads it.
    std::ofstream(PlayerPrefs::FilePath(), std::ios::binary) << stored;
    PlayerPrefs::Reload();
    TickTo(1);
    EXPECT_TRUE(log().Contains(PlayerPrefs::FilePath().string() + ": /Stage: 0 is below the first stage"));
    // Stage 0 is played as stage 1, so the finished round stores 2. The player earned nothing, so
    // the score stays at 10.
    TickTo(kLastFrameAtZero + 1);
    EXPECT_FALSE(stage->IsStarted());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("Stage", -1), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Score", -1), 10);
    std::ifstream kept(PlayerPrefs::FilePath().string() + ".damaged", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), stored) << "the old file is kept";
}

TEST_F(StageTest, LeavingEarlyWritesNothing) {
    // Frame 400 lies well inside the round, which runs from frame 13 to frame 733.
    TickTo(400);
    ASSERT_TRUE(stage->IsStarted());
    Object::Destroy(stage->gameObject());
    // Gives any clean-up of the destroyed stage ten frames in which a write would show.
    Tick(10);
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey(StoredProgress::STAGE_KEY));
    EXPECT_FALSE(PlayerPrefs::HasKey(StoredProgress::SCORE_KEY));
    EXPECT_FALSE(std::filesystem::exists(PlayerPrefs::FilePath()));
}

TEST_F(StageTest, FingerDownBeforeGoCountsAsFirstTouchButDoesNotDrag) {
    TickTo(3);
    // The press comes during the countdown and is held across the start. The stage takes it as the
    // first touch one frame after GO, but moving the finger by 200 must not drag the player; that
    // needs a new press.
    Input::Feed().SetPointerPosition(Vector2(100, 100));
    Input::Feed().PressPointer(0);
    TickTo(kGoFrame);
    EXPECT_FALSE(stage->IsPlaying());
    TickTo(kGoFrame + 1);
    EXPECT_TRUE(stage->IsPlaying());
    EXPECT_TRUE(player->CanStun());
    Input::Feed().SetPointerPosition(Vector2(100, 300));
    TickTo(kGoFrame + 4);
    EXPECT_FALSE(player->IsMoving());
    EXPECT_EQ(player->transform()->position(), Vector3::zero());
    EXPECT_EQ(rig->Radius(), 12.5f) << "standing: the radius stays";

    Input::Feed().ReleasePointer(0);
    TickTo(kGoFrame + 5);
    Input::Feed().PressPointer(0);
    TickTo(kGoFrame + 6);
    Input::Feed().SetPointerPosition(Vector2(100, 400));
    TickTo(kGoFrame + 7);
    EXPECT_TRUE(player->IsMoving());
    // One frame of movement at 7 units per second: 7 * 0.25 = 1.75.
    EXPECT_NEAR(player->transform()->position().z, 7.0f * 0.25f, 1e-5f);
}

TEST_F(StageTest, ZeroCameraTimeIsReportedAndTheCameraStays) {
    // Set before the first tick because the stage checks the value in its set-up. The speeds are a
    // way divided by this time, so with 0 they are left at 0 and the camera never moves, while the
    // round itself goes on.
    AssignFields(stage, {{"_camMovingTime", 0.0f}});
    TickTo(kGoFrame);
    EXPECT_TRUE(log().Contains("[Stage - Start] _camMovingTime must be greater than 0"));
    EXPECT_EQ(stage->CamMovingRadSpeed(), 0.0f);
    Input::Feed().PressPointer(0);
    TickTo(kGoFrame + 8);
    EXPECT_TRUE(stage->IsPlaying());
    EXPECT_EQ(rig->Radius(), 12.5f);
    EXPECT_EQ(rig->Elevation(), 45.0f);
}

TEST_F(StageTest, NoTouchNoEasing) {
    // Five seconds into the round, long enough for a full easing of 3.5 s if one had begun without
    // a touch.
    TickTo(kGoFrame + 20);
    EXPECT_FALSE(stage->IsPlaying());
    EXPECT_EQ(rig->Radius(), 12.5f);
    EXPECT_EQ(rig->Elevation(), 45.0f);
}

TEST_F(StageTest, CameraWidensWhileMovingAndComesBackWhileStanding) {
    TickTo(kGoFrame);
    Input::Feed().SetPointerPosition(Vector2(100, 100));
    Input::Feed().PressPointer(0);
    // Until the first easing step is seen.
    while (rig->Radius() == 12.5f && frames_ < kGoFrame + 5) TickTo(frames_ + 1);
    // The loop above gives up after five frames, so a camera that never starts to move ends the
    // test here instead of hanging it.
    ASSERT_GT(rig->Radius(), 12.5f);
    TickTo(frames_ + 12);  // 13 of the 14 quarter-second steps
    // After 13 of 14 steps the radius is about 24.1 and the elevation about 17.1, so both margins
    // tell an unfinished easing from a finished one.
    EXPECT_LT(rig->Radius(), 25.0f - 0.5f);
    EXPECT_GT(rig->Elevation(), 15.0f + 1.0f);
    TickTo(frames_ + 1);  // 3.5 s of moving
    EXPECT_NEAR(rig->Radius(), 25.0f, 1e-4f);
    EXPECT_NEAR(rig->Elevation(), 15.0f, 1e-4f);
    // Another second of moving must not carry the camera past its end values.
    TickTo(frames_ + 4);
    EXPECT_NEAR(rig->Radius(), 25.0f, 1e-4f);
    EXPECT_EQ(rig->Elevation(), 15.0f);

    // The way back takes the same 14 steps. After 13 of them the radius is about 13.4, still above
    // 13; the last one brings it to 12.5.
    Input::Feed().ReleasePointer(0);
    TickTo(frames_ + 1);
    EXPECT_LT(rig->Radius(), 25.0f);
    TickTo(frames_ + 12);
    EXPECT_GT(rig->Radius(), 12.5f + 0.5f);
    TickTo(frames_ + 1);
    EXPECT_NEAR(rig->Radius(), 12.5f, 1e-4f);
    EXPECT_NEAR(rig->Elevation(), 45.0f, 1e-4f);
}

}  // namespace
