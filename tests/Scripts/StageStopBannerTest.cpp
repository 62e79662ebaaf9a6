/*
 * Measures how long the stop banner stays up at the end of a round, to the exact frame. The
 * fixture builds a stage with a player, a banner, a clock and a results view but no bots, and
 * gives it a half-second round on a one-millisecond clock. The test ticks until the round starts,
 * ticks until it ends, then checks each frame of the following second before looking for the
 * results.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "Nimbrel/Game/Scripts/FieldSetting/UI/RankingView.h"
#include "Scripts/PlayableCharacter.h"
#include "Scripts/Stage.h"
#include "engine/core/DataPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "ostrel/Navigator/GlobalNavigator.h"
#include "support/ScratchDataDir.h"
#include "support/TestWorld.h"
#include "tests/Scripts/SceneFields.h"

using namespace engine;
using Ostrel::Common::Navigator::GlobalNavigator;
using scripts_test::AssignFields;

namespace {

// A millisecond is exact on the engine clock: one second is 1000 frames.
constexpr double kFrame = 0.001;
// Frames in one second at 0.001 s each.
constexpr int kSecond = 1000;

class StageStopBannerTest : public testing_support::TestWorld {
protected:
    // Releases any navigator left by an earlier test, so the stage starts without one.
    StageStopBannerTest() : TestWorld(kFrame) { GlobalNavigator::Release(); }
    ~StageStopBannerTest() override { GlobalNavigator::Release(); }

    void SetUp() override {
        Input::Feed().Clear();
        // Progress is saved when a round ends, so a scratch directory is in place before the stage
        // exists; TearDown gives it up again with reset.
        data_.emplace("stop-banner");

        auto* labelRtf = Make("PlayerLabel")->AddComponent<RectTransform>();
        player = Make("Player")->AddComponent<PlayableCharacter>();
        AssignFields(player, {}, {{"_rtf", labelRtf}});
        banner = Make("StartTimer")->AddComponent<TextLabel>();
        GameObject* clockPanel = Make("ClockPanel");
        GameObject* clockGo = Make("Clock");
        clockGo->transform()->SetParent(clockPanel->transform(), false);
        auto* clock = clockGo->AddComponent<TextLabel>();
        results = Make("Results")->AddComponent<Tarvick::Field::RankingView>();
        stage = Make("Stage")->AddComponent<Stage>();
        // The round of 0.5 s is 500 frames, which keeps the run short at this frame size.
        AssignFields(stage, {{"_roundDuration", 0.5}},
                     {{"_playableCharacter", player},
                      {"_startTimerTmp", banner},
                      {"_timerTmp", clock},
                      {"_finishRankView", results}});
    }

    void TearDown() override {
        // A static callback, cleared so that later tests do not call into this stage.
        Ditcher::OnAddScore = nullptr;
        Input::Feed().Clear();
        data_.reset();
    }

    // Ticks until `done` holds; false after `frames` frames.
    template <class F>
    bool TickUntil(F done, int frames) {
        // The condition is tested before each Tick, so the loop stops on the very frame where it
        // first holds. Testing it again after the loop lets success on the last allowed frame
        // count.
        for (int i = 0; i < frames && !done(); ++i) Tick();
        return done();
    }

    Stage* stage = nullptr;
    PlayableCharacter* player = nullptr;
    TextLabel* banner = nullptr;
    Tarvick::Field::RankingView* results = nullptr;

private:
    // Optional, because the directory is set up in SetUp and dropped in TearDown instead of living
    // as long as the fixture.
    std::optional<testing_support::ScratchDataDir> data_;
};

TEST_F(StageStopBannerTest, StopShowsForOneSecondThenTheResults) {
    // Five seconds is only an upper limit for the opening countdown; the wait ends as soon as the
    // round starts.
    ASSERT_TRUE(TickUntil([&] { return stage->IsStarted(); }, 5 * kSecond));
    // The limit of 1000 frames is twice the length of the round.
    ASSERT_TRUE(TickUntil([&] { return !stage->IsStarted(); }, kSecond));
    // The round ended in this frame: the banner is up, the results are not.
    for (int frame = 0; frame < kSecond; ++frame) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(banner->gameObject()->activeSelf());
        ASSERT_EQ(banner->text(), "Stop");
        ASSERT_FALSE(results->gameObject()->activeSelf());
        // Ticking after the checks makes the first pass look at the frame in which the round
        // ended. The last pass checks 999 frames later, and its Tick is the thousandth, on which
        // the banner must give way to the results.
        Tick();
    }
    EXPECT_FALSE(banner->gameObject()->activeSelf());
    EXPECT_TRUE(results->gameObject()->activeSelf());
}

}  // namespace
