#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSource.h"
#include "ostrel/Navigator/NavigatorUnit_PathFinder.h"
#include "support/TestWorld.h"
#include "tests/ostrel/Navigator/NavigatorTestSupport.h"

using namespace engine;
using Ostrel::Common::Navigator::NavigatorUnit;
using Ostrel::Common::Navigator::NavigatorUnit_PathFinder;
using Ostrel::Common::Navigator::PathArrow;

namespace {

constexpr int kArrows = 6;

// A flat 60 x 60 ground; the route runs straight along +z from (0, 0, -20).
class PathFinderTest : public testing_support::TestWorld {
protected:
    PathFinderTest() : TestWorld(0.02) {
        GameObject* ground = Make("Ground");
        auto* src = ground->AddComponent<NavMeshSource>();
        src->SetKind(NavMeshSourceKind::Walkable);
        src->SetCenter({0, -0.5f, 0});
        src->SetSize({60, 1, 60});
        NavMesh::Build();
        start = Make("Start")->transform();
        start->SetPosition({0, 0, -20});
        target = Make("Target")->transform();
        target->SetPosition({0, 0, 20});
    }

    // A path finder with kArrows arrows; `controller` names an animator controller for them, or is empty.
    NavigatorUnit_PathFinder* MakeUnit(const std::string& controller = "") {
        std::string objects = R"({"id": 1, "name": "PathFinder", "components": [
            {"id": 2, "type": "Ostrel::Common::Navigator::NavigatorUnit_PathFinder", "fields": {"_arrows": [)";
        for (int i = 0; i < kArrows; ++i) objects += (i ? ", " : "") + std::string(R"({"ref": )") + std::to_string(10 + i) + "}";
        objects += "]}}]}";
        for (int i = 0; i < kArrows; ++i) {
            const std::string id = std::to_string(10 + i);
            std::string comps = R"({"id": )" + std::to_string(100 + i) + R"(, "type": "Ostrel::Common::Navigator::PathArrow")";
            if (!controller.empty()) {
                comps += R"(, "fields": {"_anim": {"ref": )" + id + "}}}";
                comps += R"(, {"id": )" + std::to_string(200 + i) + R"(, "type": "engine::Animator", "fields": {"controller": ")" +
                         controller + R"("}})";
            } else {
                comps += "}";
            }
            objects += R"(, {"id": )" + id + R"(, "name": "Arrow", "parent": 1, "components": [)" + comps + "]}";
        }
        assets.Write("Navigator/PathFinder.json", R"({"objects": [)" + objects + "]}");
        GameObject* copy = Object::Instantiate(Resources::LoadTemplate("Navigator/PathFinder"));
        if (copy == nullptr) {
            for (const auto& l : log().lines()) ADD_FAILURE() << l.text;
            return nullptr;
        }
        auto* unit = copy->GetComponent<NavigatorUnit_PathFinder>();
        unit->Init([](NavigatorUnit*) {});
        return unit;
    }

    std::vector<PathArrow*> Arrows(NavigatorUnit_PathFinder* unit) {
        return unit->gameObject()->GetComponentsInChildren<PathArrow>(true);
    }
    // How many arrow objects are switched on.
    int ActiveArrows(NavigatorUnit_PathFinder* unit) {
        int n = 0;
        for (PathArrow* a : Arrows(unit)) n += a->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }
    // Distance along the straight route of each shown arrow, sorted.
    std::vector<float> Shown(NavigatorUnit_PathFinder* unit) {
        std::vector<float> out;
        for (PathArrow* a : Arrows(unit)) {
            if (a->IsShowing()) out.push_back(a->transform()->position().z + 20.0f);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    navigator_test::TempAssets assets;
    Transform* start = nullptr;
    Transform* target = nullptr;
};

TEST_F(PathFinderTest, ResamplesTheRouteUpToJustBeyondTheSampleRange) {
    NavigatorUnit_PathFinder* unit = MakeUnit();
    unit->Play(start, target);
    Tick();
    unit->UpdateUnit();
    const auto& points = unit->SamplePoints();
    ASSERT_EQ(points.size(), 15u);  // the start, then every 1.25 up to 17.5 (the first beyond 16.5)
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].z, -20.0f + 1.25f * static_cast<float>(i), 0.05f) << i;
        EXPECT_NEAR(points[i].x, 0.0f, 0.05f);
    }
}

TEST_F(PathFinderTest, ArrowsShowOnlyBetweenTheLimitsAndNeverAllAtOnce) {
    NavigatorUnit_PathFinder* unit = MakeUnit();
    unit->Play(start, target);
    Tick();
    unit->UpdateUnit();  // progress 0.02: arrows at 3.06, 6.06, 9.06, 12.06, 15.06 along the path
    const auto shown = Shown(unit);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_NEAR(shown[0], 6.06f, 0.05f);
    EXPECT_NEAR(shown[1], 9.06f, 0.05f);
    EXPECT_NEAR(shown[2], 12.06f, 0.05f);

    // Over a marching second the trail moves on; never more than m - 1 arrows, none outside 3.5..13.5.
    for (int frame = 0; frame < 120; ++frame) {
        Tick();
        unit->UpdateUnit();
        const auto now = Shown(unit);
        EXPECT_LE(now.size(), static_cast<std::size_t>(kArrows - 1));
        for (float d : now) {
            EXPECT_GE(d, 3.5f - 0.05f);
            EXPECT_LE(d, 13.5f + 0.05f);
        }
    }
}

TEST_F(PathFinderTest, NoArrowNearTheDestination) {
    NavigatorUnit_PathFinder* unit = MakeUnit();
    target->SetPosition({0, 0, -10});  // a 10-unit route: arrows at 3.06 (too near the start), 6.06, 9.06 (at the end)
    unit->Play(start, target);
    Tick();
    unit->UpdateUnit();
    const auto shown = Shown(unit);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NEAR(shown[0], 6.06f, 0.05f);

    // A route wholly within the first 3.5 units shows nothing.
    target->SetPosition({0, 0, -17});
    Tick();
    unit->UpdateUnit();
    EXPECT_TRUE(Shown(unit).empty());
}

TEST_F(PathFinderTest, FailedComputationKeepsTheTrailAndIsRetried) {
    NavigatorUnit_PathFinder* unit = MakeUnit();
    unit->Play(start, target);
    Tick();
    unit->UpdateUnit();
    const std::size_t before = unit->SamplePoints().size();
    ASSERT_GT(before, 2u);

    NavMesh::RemoveAllNavMeshData();  // no mesh: no destination, no path
    GameObject::Find("Ground")->GetComponent<NavMeshSource>()->SetEnabled(false);
    target->SetPosition({5, 0, 20});
    Tick();
    unit->UpdateUnit();
    EXPECT_EQ(unit->SamplePoints().size(), before);
    EXPECT_FALSE(Shown(unit).empty());

    // The target has not moved since, but the computation is tried again and now succeeds.
    GameObject::Find("Ground")->GetComponent<NavMeshSource>()->SetEnabled(true);
    NavMesh::Build();
    Tick();
    unit->UpdateUnit();
    ASSERT_FALSE(unit->SamplePoints().empty());
    EXPECT_GT(unit->SamplePoints().back().x, 0.5f);  // bent toward the new target
}

TEST_F(PathFinderTest, ArrowsSlideWhileAnimatingButJumpAfterBecomingVisible) {
    assets.Write("Test/ArrowShown.json", R"({
      "parameters": [{"name": "show", "type": "bool", "default": false}],
      "defaultState": "Shown",
      "states": [{"name": "Shown", "loop": true}]})");
    NavigatorUnit_PathFinder* unit = MakeUnit("Test/ArrowShown");
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(Arrows(unit)[0]->IsAnimating());
    unit->Play(start, target);
    Tick();
    unit->UpdateUnit();  // the first placement after a play is instant
    const auto placed = Shown(unit);
    ASSERT_EQ(placed.size(), 3u);

    start->SetPosition({0, 0, -15});  // the route moves 5 units: animating arrows only close in
    Tick();
    unit->UpdateUnit();
    const auto sliding = Shown(unit);
    ASSERT_FALSE(sliding.empty());
    bool lagging = false;
    for (PathArrow* a : Arrows(unit)) {
        const float z = a->transform()->position().z + 15.0f;
        const float onGrid = std::fmod(z - 3.0f * 0.04f, 3.0f);
        if (a->IsShowing() && std::fabs(onGrid) > 0.1f && std::fabs(onGrid - 3.0f) > 0.1f) lagging = true;
    }
    EXPECT_TRUE(lagging);

    unit->SetIsVisible(false);
    start->SetPosition({0, 0, -10});
    Tick();
    unit->UpdateUnit();  // invisible: nothing moves
    unit->SetIsVisible(true);
    Tick();
    unit->UpdateUnit();
    for (PathArrow* a : Arrows(unit)) {
        if (!a->IsShowing()) continue;
        const float along = a->transform()->position().z + 10.0f;
        const float onGrid = std::fmod(along, 3.0f);
        EXPECT_TRUE(std::fabs(onGrid - 3.0f * 0.08f) < 0.1f) << along;  // exactly on the trail
    }
}

TEST_F(PathFinderTest, ArrowsAreOnOnlyWhilePlayingAndVisible) {
    NavigatorUnit_PathFinder* unit = MakeUnit();
    ASSERT_NE(unit, nullptr);
    unit->Play(start, target);
    Tick();
    unit->UpdateUnit();
    EXPECT_EQ(ActiveArrows(unit), kArrows);
    unit->SetIsVisible(false);
    EXPECT_EQ(ActiveArrows(unit), 0);
    unit->SetIsVisible(true);
    EXPECT_EQ(ActiveArrows(unit), kArrows);

    // Stopped: switching visibility off and on (as the navigator does for every unit) brings nothing back.
    unit->Stop();
    EXPECT_EQ(ActiveArrows(unit), 0);
    unit->SetIsVisible(false);
    unit->SetIsVisible(true);
    EXPECT_EQ(ActiveArrows(unit), 0);

    // A play started while hidden keeps its arrows off until the unit is shown.
    unit->SetIsVisible(false);
    unit->Play(start, target);
    EXPECT_EQ(ActiveArrows(unit), 0);
    unit->SetIsVisible(true);
    EXPECT_EQ(ActiveArrows(unit), kArrows);
    Tick();
    unit->UpdateUnit();
    EXPECT_EQ(Shown(unit).size(), 3u);
}

}  // namespace
