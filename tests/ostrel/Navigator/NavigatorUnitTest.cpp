#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "ostrel/Navigator/NavigatorUnit_FakePlayer.h"
#include "support/TestWorld.h"
#include "tests/ostrel/Navigator/NavigatorTestSupport.h"

using namespace engine;
using Ostrel::Common::Navigator::NavigatorUnit;
using Ostrel::Common::Navigator::NavigatorUnit_FakePlayer;
using Ostrel::Common::Navigator::NavigatorView;
using Ostrel::Common::Navigator::WorldArrow;

namespace {

// An orthographic camera at the origin looking along +z: viewport x = (world x + 5) / 10.
class NavigatorUnitTest : public testing_support::TestWorld {
protected:
    NavigatorUnitTest() {
        assets.WriteUnit("FakePlayer1");
        auto* cam = Make("Camera")->AddComponent<Camera>();
        cam->gameObject()->SetTag("MainCamera");
        cam->SetOrthographic(true);
        cam->SetAspect(1.0f);
        GameObject* copy = Object::Instantiate(Resources::LoadTemplate("Navigator/NavigatorUnit_FakePlayer1"));
        unit = copy->GetComponent<NavigatorUnit_FakePlayer>();
        arrow = copy->GetComponentInChildren<WorldArrow>(true);
        view = copy->GetComponentInChildren<NavigatorView>(true);
        unit->Init([this](NavigatorUnit* u) { stopped.push_back(u); });
        start = Make("Start")->transform();
        start->SetPosition({0, 0, 5});
    }

    Transform* Target(const char* name, Vector3 p) {
        Transform* t = Make(name)->transform();
        t->SetPosition(p);
        return t;
    }

    navigator_test::TempAssets assets;
    NavigatorUnit_FakePlayer* unit = nullptr;
    WorldArrow* arrow = nullptr;
    NavigatorView* view = nullptr;
    Transform* start = nullptr;
    std::vector<NavigatorUnit*> stopped;
};

TEST_F(NavigatorUnitTest, InViewTargetsGetTheMarkerOthersTheScreenArrow) {
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(arrow->gameObject()->activeSelf());  // hidden after Init
    Transform* near = Target("Near", {1, 2, 20});
    unit->Play(start, near);
    unit->UpdateUnit();
    EXPECT_TRUE(arrow->gameObject()->activeSelf());
    EXPECT_FALSE(view->gameObject()->activeSelf());
    EXPECT_EQ(arrow->WorldPoint(), Vector3(1, 2, 20));

    Transform* far = Target("Far", {10, 0, 5});  // viewport x = 1.5, due +x of the start
    unit->Play(start, far);
    unit->UpdateUnit();
    EXPECT_FALSE(arrow->gameObject()->activeSelf());
    EXPECT_TRUE(view->gameObject()->activeSelf());
    EXPECT_NEAR(view->TargetAngleY(), 90.0f, 1e-4f);
    auto* pivot = dynamic_cast<RectTransform*>(view->transform()->GetChild(0));
    EXPECT_EQ(pivot->anchoredPosition(), Vector2(0, 0));  // just enabled: held at the centre for 0.1 s
    TickFor(0.12);
    unit->UpdateUnit();
    EXPECT_EQ(pivot->anchoredPosition(), Vector2(0, 250));

    // Inside the margin (x below 0.05) counts as outside.
    Transform* edge = Target("Edge", {-4.6f, 0, 5});
    unit->Play(start, edge);
    unit->UpdateUnit();
    EXPECT_TRUE(view->gameObject()->activeSelf());
}

TEST_F(NavigatorUnitTest, ListFormPicksTheNearestLastOfEqualsFromItsOwnCopyOfTheList) {
    Transform* a = Target("A", {3, 0, 5});
    Transform* b = Target("B", {-3, 0, 5});
    Transform* gone = Target("Gone", {0, 0, 5.5f});
    auto list = std::make_unique<NavigatorUnit::TargetList>(NavigatorUnit::TargetList{a, gone, b});
    Object::DestroyImmediate(gone->gameObject());
    unit->Play(start, *list);
    list.reset();  // the caller's list may be gone before the first refresh
    unit->UpdateUnit();
    EXPECT_EQ(arrow->WorldPoint(), Vector3(-3, 0, 5));  // equally near: the last wins; the destroyed one is skipped

    int calls = 0;
    unit->Play(start, [&calls, a]() -> Transform* { return ++calls > 1 ? nullptr : a; });
    unit->UpdateUnit();
    EXPECT_EQ(arrow->WorldPoint(), Vector3(3, 0, 5));
    unit->UpdateUnit();  // the function names no target: nothing moves
    EXPECT_EQ(arrow->WorldPoint(), Vector3(3, 0, 5));

    // Changing the caller's list after the play does not change the targets, and Release leaves it alone.
    NavigatorUnit::TargetList mine = {b};
    unit->Play(start, mine);
    mine = {a};
    unit->UpdateUnit();
    EXPECT_EQ(arrow->WorldPoint(), Vector3(-3, 0, 5));
    unit->Release();
    EXPECT_EQ(mine.size(), 1u);
}

// The marks only show: while the engine draws no frames they stay as they
// are, and the first refresh after drawing resumes places them.
TEST_F(NavigatorUnitTest, WhileNothingDrawsTheMarksStayAsTheyAre) {
    Transform* near = Target("Near", {1, 2, 20});
    Transform* far = Target("Far", {10, 0, 5});
    engine().SetDrawsFrames(false);
    unit->Play(start, near);
    unit->UpdateUnit();
    EXPECT_FALSE(arrow->gameObject()->activeSelf());
    EXPECT_FALSE(view->gameObject()->activeSelf());
    EXPECT_TRUE(unit->IsPlaying());

    engine().SetDrawsFrames(true);
    unit->UpdateUnit();
    EXPECT_TRUE(arrow->gameObject()->activeSelf());
    EXPECT_EQ(arrow->WorldPoint(), Vector3(1, 2, 20));

    engine().SetDrawsFrames(false);
    unit->Play(start, far);  // a new play hides them
    unit->UpdateUnit();
    EXPECT_FALSE(arrow->gameObject()->activeSelf());
    EXPECT_FALSE(view->gameObject()->activeSelf());
    engine().SetDrawsFrames(true);
    unit->UpdateUnit();
    EXPECT_TRUE(view->gameObject()->activeSelf());
    EXPECT_NEAR(view->TargetAngleY(), 90.0f, 1e-4f);
}

TEST_F(NavigatorUnitTest, StopNotifiesOnlyARunningPlayAndStalePlayInfosDoNothing) {
    unit->Stop();
    EXPECT_TRUE(stopped.empty());
    auto first = unit->Play(start, start);
    unit->Stop();
    EXPECT_EQ(stopped.size(), 1u);
    first.Stop();  // already stopped
    EXPECT_EQ(stopped.size(), 1u);
    auto second = unit->Play(start, start);
    auto copy = second;
    first.Stop();  // older play: the newer one keeps running
    EXPECT_TRUE(unit->IsPlaying());
    copy.Stop();
    second.Stop();
    EXPECT_EQ(stopped.size(), 2u);
    EXPECT_FALSE(unit->IsPlaying());
    EXPECT_EQ(second.PlayID(), 1);
}

}  // namespace
