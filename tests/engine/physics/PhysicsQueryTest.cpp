// OverlapSphere and Raycast: shapes in range, layer masks, triggers, and
// poses moved since the last fixed step.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using Hits = std::vector<Collider*>;

class PhysicsQueryTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        Physics::ResetSettings();
        LayerMask::SetLayerName(8, "Ditcher");
        LayerMask::SetLayerName(10, "Resident");
    }
    void TearDown() override { Physics::ResetSettings(); }

    // Leaves the sphere at its default radius of 0.5, on which the distances in these tests
    // depend. Creation order matters too, since overlap results are compared in id order.
    Collider* Put(const std::string& name, const Vector3& position, int layer = 0, bool trigger = false) {
        GameObject* go = Make(name);
        go->transform()->SetPosition(position);
        go->SetLayer(layer);
        auto* c = go->AddComponent<SphereCollider>();
        c->SetIsTrigger(trigger);
        return c;
    }
};

TEST_F(PhysicsQueryTest, OverlapSphereFindsShapesReachingTheSphereInIdOrder) {
    // Created first and so lowest in id order, but out of reach: its near surface is at 2.5 and
    // the query ends at 1.0.
    Collider* far = Put("Far", {3, 0, 0});
    Collider* a = Put("A", {0, 0, 0});
    Collider* edge = Put("Edge", {1.5f, 0, 0});  // its surface touches the query sphere
    GameObject* boxGo = Make("Box");
    boxGo->transform()->SetPosition({0, 0, 1.6f});
    // Unrotated, the box's near face would be at 1.6 - 0.5 = 1.1 and miss the query. Turned by 45
    // degrees, its edge comes to about 0.893 and is inside, so the test fails if rotation is
    // ignored.
    boxGo->transform()->SetRotation(Quaternion::Euler(45, 0, 0));  // an edge points at the centre: 1.6 - 0.707
    Collider* box = boxGo->AddComponent<BoxCollider>();
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f), (Hits{a, edge, box}));
    EXPECT_EQ(Physics::OverlapSphere({3, 0, 0}, 0.1f), (Hits{far}));
    // A zero radius is a valid point query; 2.9 lies inside Far, which spans 2.5 to 3.5.
    EXPECT_TRUE(Physics::CheckSphere({2.9f, 0, 0}, 0.0f));
    EXPECT_FALSE(Physics::CheckSphere({2.0f, 2.0f, 0}, 0.5f));
}

TEST_F(PhysicsQueryTest, OverlapSphereWithAMaskKeepsThoseLayersOnly) {
    Collider* ditcher = Put("D", {0, 0, 0}, 8);
    Collider* resident = Put("R", {0.2f, 0, 0}, 10);
    Collider* plain = Put("P", {-0.2f, 0, 0}, 0);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f), (Hits{ditcher, resident, plain}));
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, LayerMask::GetMask("Resident")), (Hits{resident}));
    // Results keep id order whatever order the mask names its layers in.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, LayerMask::GetMask("Ditcher", "Default")),
              (Hits{ditcher, plain}));
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, 0), Hits{});
    // An unknown layer name gives a mask of 0, which selects nothing and does not fall back to all
    // layers.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, LayerMask::GetMask("NoSuchLayer")), Hits{});
}

TEST_F(PhysicsQueryTest, OverlapSphereSkipsDisabledCollidersAndInactiveObjects) {
    Collider* disabled = Put("Disabled", {0, 0, 0});
    disabled->SetEnabled(false);
    Collider* inactive = Put("Inactive", {0, 0, 0});
    GameObject* parent = Make("Parent");
    // This collider stays enabled itself and is left out because its parent is inactive.
    inactive->transform()->SetParent(parent->transform());
    parent->SetActive(false);
    Collider* live = Put("Live", {0, 0, 0});
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f), (Hits{live}));
    disabled->SetEnabled(true);
    parent->SetActive(true);
    // Both come back in their old places, ahead of Live, so switching a collider off and on does
    // not change its place in id order.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f), (Hits{disabled, inactive, live}));
}

TEST_F(PhysicsQueryTest, OverlapSphereSeesPosesChangedSinceTheLastStep) {
    Collider* mover = Put("Mover", {10, 0, 0});
    // The step takes in the pose at 10. The moves below happen with no further step, so each query
    // has to pick up the current pose itself.
    Tick();
    mover->transform()->SetPosition({0, 0, 0});
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f), (Hits{mover}));
    GameObject* holder = Make("Holder");
    mover->transform()->SetParent(holder->transform());
    // Only the parent's transform is written here, yet the child's collider must be found at its
    // new world position.
    holder->transform()->SetPosition({0, 5, 0});  // moves the child with it
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f), Hits{});
    EXPECT_EQ(Physics::OverlapSphere({0, 5, 0}, 1.0f), (Hits{mover}));
    // Added this frame, no step yet.
    Collider* fresh = Put("Fresh", {0, -5, 0});
    EXPECT_EQ(Physics::OverlapSphere({0, -5, 0}, 0.1f), (Hits{fresh}));
}

TEST_F(PhysicsQueryTest, TriggersAreFoundAsTheQuerySettingSays) {
    // With default settings queries report triggers. An explicit interaction argument wins over
    // the global setting in both directions, as the Ignore and Collide calls below show.
    Collider* trigger = Put("T", {0, 0, 0}, 0, true);
    Collider* solid = Put("S", {0.5f, 0, 0});
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f), (Hits{trigger, solid}));
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore),
              (Hits{solid}));
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f), (Hits{solid}));
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, Physics::AllLayers, QueryTriggerInteraction::Collide),
              (Hits{trigger, solid}));
}

TEST_F(PhysicsQueryTest, NonAllocFormReplacesTheCallersVector) {
    Collider* a = Put("A", {0, 0, 0});
    Put("B", {9, 0, 0});
    // Starts with three stale entries to prove that the call replaces the contents and does not
    // append to them.
    Hits results{nullptr, nullptr, nullptr};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.0f, results), 1);
    EXPECT_EQ(results, (Hits{a}));
    // A query that finds nothing still empties the vector, so hits from the previous call cannot
    // be mistaken for new ones.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 9, 0}, 1.0f, results), 0);
    EXPECT_TRUE(results.empty());
}

TEST_F(PhysicsQueryTest, UnusableQueryValuesFindNothing) {
    Put("A", {0, 0, 0});
    // Comparisons with NaN are false, so a range check written the wrong way round would let it
    // through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, nan), Hits{});
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, -1.0f), Hits{});
    EXPECT_EQ(Physics::OverlapSphere({nan, 0, 0}, 1.0f), Hits{});
    // With usable values this ray, starting at z = -5 and pointing forward, would hit A at the
    // origin.
    EXPECT_FALSE(Physics::Raycast(Vector3(nan, 0, -5), Vector3::forward()));
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, -5), Vector3::forward(), nan));
    // A collider whose object sits at a non-finite place is skipped, not fatal.
    Put("Lost", {nan, 0, 0});
    // The one hit is A; the collider at the non-finite place is not reported.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f).size(), 1u);
    // The fixed step has to cope with that collider as well, not just the queries.
    Tick();
}

TEST_F(PhysicsQueryTest, RaycastSkipsTheIgnoreRaycastLayerAndCanSkipTriggers) {
    Collider* trigger = Put("T", {0, 0, 2}, 0, true);
    // Stands between the other two, so a ray that wrongly includes this layer would stop here
    // before reaching R.
    Collider* ignored = Put("I", {0, 0, 4}, 2);  // "Ignore Raycast"
    Collider* resident = Put("R", {0, 0, 6}, 10);
    const Ray ray(Vector3(0, 0, 0), Vector3::forward());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, trigger);
    // The near surface of a sphere centred at 2 with radius 0.5.
    EXPECT_EQ(hit.point, Vector3(0, 0, 1.5f));
    ASSERT_TRUE(Physics::Raycast(ray, hit, Mathf::Infinity, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, resident);
    // AllLayers includes layer 2, so the same ray now stops at I.
    ASSERT_TRUE(Physics::Raycast(ray, hit, Mathf::Infinity, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, ignored);
    EXPECT_FALSE(Physics::Raycast(ray, 5.0f, LayerMask::GetMask("Resident")));
    EXPECT_TRUE(Physics::Raycast(ray, 5.6f, LayerMask::GetMask("Resident")));

    // Reports hits beyond the first one, nearest first. Triggers are included again because no
    // interaction is passed.
    std::vector<RaycastHit> all = Physics::RaycastAll(ray, Mathf::Infinity, Physics::AllLayers);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider, trigger);
    EXPECT_EQ(all[1].collider, ignored);
    EXPECT_EQ(all[2].collider, resident);
    EXPECT_FLOAT_EQ(all[2].distance, 5.5f);
}

}  // namespace
}  // namespace engine
