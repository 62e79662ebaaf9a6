#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "ostrel/Navigator/GlobalNavigator.h"
#include "ostrel/Navigator/NavigatorUnit_FakePlayer.h"
#include "support/TestWorld.h"
#include "tests/ostrel/Navigator/NavigatorTestSupport.h"

using namespace engine;
using Ostrel::Common::Navigator::ENavigator;
using Ostrel::Common::Navigator::GlobalNavigator;
using Ostrel::Common::Navigator::NavigatorUnit;

namespace {

class NavHost : public Behaviour {};

// Counts refreshes through the offset function the navigator reads each frame.
struct OffsetProbe {
    int calls = 0;
    NavigatorUnit::CalcOffsetY Fn() {
        return [this] {
            ++calls;
            return 0.0f;
        };
    }
};

class GlobalNavigatorTest : public testing_support::TestWorld {
protected:
    GlobalNavigatorTest() {
        GlobalNavigator::Release();  // the service outlives engines: start from a released one
        assets.WriteUnit("FakePlayer1");
        assets.WriteUnit("FakePlayer2");
        auto* cam = Make("Camera")->AddComponent<Camera>();
        cam->gameObject()->SetTag("MainCamera");
        player = Make("Player")->transform();
        rivalA = Make("RivalA")->transform();
        rivalB = Make("RivalB")->transform();
        rivalA->SetPosition({0, 0, 10});
        rivalB->SetPosition({200, 0, 1});
        host = Make("Stage")->AddComponent<NavHost>();
    }
    ~GlobalNavigatorTest() override { GlobalNavigator::Release(); }

    int RootCount() const {
        int n = 0;
        for (GameObject* go : Object::FindObjectsOfType<GameObject>(true)) n += go->name() == "GlobalNavigator" ? 1 : 0;
        return n;
    }

    navigator_test::TempAssets assets;
    Transform* player = nullptr;
    Transform* rivalA = nullptr;
    Transform* rivalB = nullptr;
    NavHost* host = nullptr;
};

TEST_F(GlobalNavigatorTest, MissingTemplatesAreLoggedAndSkipped) {
    GlobalNavigator::Init();
    EXPECT_TRUE(log().Contains("[GlobalNavigator - TryGenerateNavigators] Navigator/NavigatorUnit_FakePlayer3 is not exist !"));
    EXPECT_TRUE(log().Contains("[GlobalNavigator - TryGenerateNavigators] Navigator/NavigatorUnit_FakePlayer4 is not exist !"));
    EXPECT_EQ(log().Count(LogType::Error), 2u);
    ASSERT_NE(GlobalNavigator::GetUnitStatic(ENavigator::FakePlayer1), nullptr);
    EXPECT_EQ(GlobalNavigator::GetUnitStatic(ENavigator::FakePlayer1)->NavigatorType(), ENavigator::FakePlayer1);
    EXPECT_TRUE(GlobalNavigator::IsVisible());
    ASSERT_NE(GlobalNavigator::RootTF(), nullptr);
    EXPECT_FALSE(GlobalNavigator::RootTF()->gameObject()->activeSelf());  // idle: root inactive

    log().Clear();
    EXPECT_EQ(GlobalNavigator::GetUnitStatic(ENavigator::FakePlayer3), nullptr);
    EXPECT_TRUE(log().Contains("[GlobalNavigator - GetUnit] FakePlayer3's Unit is not exist !"));
    EXPECT_FALSE(GlobalNavigator::IsPlaying(ENavigator::FakePlayer3));
    const auto info = GlobalNavigator::Play(ENavigator::FakePlayer4, player, rivalA);
    EXPECT_EQ(info.PlayID(), 0);
}

TEST_F(GlobalNavigatorTest, SetUpIsRepeatedAfterAFailureWithOneRootAndSaysEachMissingTemplateOnce) {
    navigator_test::TempAssets empty;  // a root without templates
    GlobalNavigator::Init();
    EXPECT_EQ(log().Count(LogType::Error), 4u);  // one line per missing template
    for (int i = 0; i < 5; ++i) GlobalNavigator::Init();
    EXPECT_FALSE(GlobalNavigator::PeekInstance()->IsInited());  // tried again ...
    EXPECT_EQ(log().Count(LogType::Error), 4u);                // ... without repeating itself
    EXPECT_EQ(RootCount(), 1);

    empty.WriteUnit("FakePlayer2");
    log().Clear();
    EXPECT_NE(GlobalNavigator::GetUnitStatic(ENavigator::FakePlayer2), nullptr);  // any use sets it up
    EXPECT_EQ(log().Count(LogType::Error), 0u);  // the other three were said already
    EXPECT_EQ(GlobalNavigator::GetUnitStatic(ENavigator::FakePlayer3), nullptr);
    EXPECT_EQ(GlobalNavigator::GetUnitStatic(ENavigator::FakePlayer3), nullptr);
    EXPECT_EQ(log().Count(LogType::Error), 1u);  // an absent unit, once
    GlobalNavigator::Init();
    EXPECT_EQ(log().Count(LogType::Error), 1u);  // initialised: nothing more
    Tick();
    EXPECT_EQ(RootCount(), 1);

    // Release destroys the root once and forgets what was said; the next use
    // builds a new one and names what is still missing again.
    GlobalNavigator::Release();
    Tick();
    EXPECT_EQ(RootCount(), 0);
    log().Clear();
    GlobalNavigator::Init();
    Tick();
    EXPECT_EQ(RootCount(), 1);
    EXPECT_EQ(log().Count(LogType::Error), 3u);
}

TEST_F(GlobalNavigatorTest, PlayStopAndReplayRefreshThroughTheHost) {
    GlobalNavigator::SetMono(host);
    OffsetProbe probe;
    auto first = GlobalNavigator::Play(ENavigator::FakePlayer1, player, rivalA, probe.Fn());
    EXPECT_EQ(first.PlayID(), 0);
    EXPECT_TRUE(GlobalNavigator::IsPlaying(ENavigator::FakePlayer1));
    EXPECT_TRUE(GlobalNavigator::RootTF()->gameObject()->activeSelf());
    EXPECT_EQ(probe.calls, 1);  // the routine's first pass runs at once
    Tick(3);
    EXPECT_EQ(probe.calls, 4);

    // Replaying keeps one list entry and gives a new play id.
    auto second = GlobalNavigator::Play(ENavigator::FakePlayer1, player, rivalB, probe.Fn());
    EXPECT_EQ(second.PlayID(), 1);
    Tick();
    EXPECT_EQ(probe.calls, 5);  // one refresh per frame, not two

    first.Stop();  // stale: a newer play runs
    EXPECT_TRUE(GlobalNavigator::IsPlaying(ENavigator::FakePlayer1));
    second.Stop();
    EXPECT_FALSE(GlobalNavigator::IsPlaying(ENavigator::FakePlayer1));
    EXPECT_FALSE(GlobalNavigator::RootTF()->gameObject()->activeSelf());
    second.Stop();  // at most once
    Tick(2);
    EXPECT_EQ(probe.calls, 5);
    EXPECT_EQ(log().Count(LogType::Error), 2u);  // the two missing templates only

    auto third = GlobalNavigator::Play(ENavigator::FakePlayer1, player, rivalA, probe.Fn());
    EXPECT_EQ(third.PlayID(), 2);
    GlobalNavigator::Stop(ENavigator::FakePlayer1);
    EXPECT_FALSE(GlobalNavigator::IsPlaying(ENavigator::FakePlayer1));
}

TEST_F(GlobalNavigatorTest, ClearStopsEveryPlayAndTheRoutineEndsWithTheLastUnit) {
    GlobalNavigator::Clear();  // nothing playing: nothing happens
    GlobalNavigator::SetMono(host);
    OffsetProbe a, b;
    GlobalNavigator::Play(ENavigator::FakePlayer1, player, rivalA, a.Fn());
    GlobalNavigator::Play(ENavigator::FakePlayer2, player, rivalB, b.Fn());
    Tick(2);
    EXPECT_EQ(a.calls, 3);
    EXPECT_EQ(b.calls, 2);  // joined the running routine: refreshed from the next frame

    GlobalNavigator::Stop(ENavigator::FakePlayer1);
    Tick();
    EXPECT_EQ(a.calls, 3);
    EXPECT_EQ(b.calls, 3);  // the routine goes on for the other unit

    GlobalNavigator::Play(ENavigator::FakePlayer1, player, rivalA, a.Fn());
    GlobalNavigator::Clear();
    EXPECT_FALSE(GlobalNavigator::IsPlaying(ENavigator::FakePlayer1));
    EXPECT_FALSE(GlobalNavigator::IsPlaying(ENavigator::FakePlayer2));
    EXPECT_FALSE(GlobalNavigator::RootTF()->gameObject()->activeSelf());
    const int aCalls = a.calls, bCalls = b.calls;
    Tick(3);
    EXPECT_EQ(a.calls, aCalls);
    EXPECT_EQ(b.calls, bCalls);

    // A routine cancelled by the last stop leaves room for a new one on the next play.
    GlobalNavigator::Play(ENavigator::FakePlayer2, player, rivalB, b.Fn());
    Tick(2);
    EXPECT_EQ(b.calls, bCalls + 3);
}

TEST_F(GlobalNavigatorTest, HostIsTestedForBeingAlive) {
    GlobalNavigator::SetMono(host);
    auto* other = Make("Other")->AddComponent<NavHost>();
    GlobalNavigator::UnsetMono(other);  // not the host: unchanged
    OffsetProbe probe;
    GlobalNavigator::Play(ENavigator::FakePlayer1, player, rivalA, probe.Fn());
    Tick(2);
    EXPECT_EQ(probe.calls, 3);
    GlobalNavigator::Stop(ENavigator::FakePlayer1);

    // A stage that ended without UnsetMono leaves a dead host: it counts as none.
    Object::Destroy(host->gameObject());
    Tick();
    GlobalNavigator::Play(ENavigator::FakePlayer1, player, rivalA, probe.Fn());
    Tick(2);
    EXPECT_EQ(probe.calls, 3);  // no host: not refreshed, and no crash
    GlobalNavigator::SetMono(other);
    GlobalNavigator::Play(ENavigator::FakePlayer1, player, rivalA, probe.Fn());
    Tick();
    EXPECT_EQ(probe.calls, 5);
    GlobalNavigator::UnsetMono(other);
}

TEST_F(GlobalNavigatorTest, VisibilityHidesViewsWithoutStoppingPlays) {
    GlobalNavigator::SetMono(host);
    GlobalNavigator::Play(ENavigator::FakePlayer1, player, rivalB);
    NavigatorUnit* unit = GlobalNavigator::GetUnitStatic(ENavigator::FakePlayer1);
    GlobalNavigator::SetIsVisible(false);
    EXPECT_FALSE(GlobalNavigator::IsVisible());
    EXPECT_FALSE(unit->IsVisible());
    Tick();
    EXPECT_TRUE(GlobalNavigator::IsPlaying(ENavigator::FakePlayer1));
    GlobalNavigator::SetIsVisible(true);
    EXPECT_TRUE(unit->IsVisible());
    EXPECT_TRUE(GlobalNavigator::IsPlaying(ENavigator::FakePlayer1));
}

}  // namespace
