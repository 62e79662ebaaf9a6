/*
 * Tests three kit helpers. The service test counts set-ups and releases in static members to show
 * when the base class calls them. The navigation tests build a small walkable box and ask for the
 * nearest usable point to positions above it and far from it. The last test searches an object
 * tree by name, where the starting object bears the same name as the one wanted.
 */
#include <gtest/gtest.h>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSource.h"
#include "ostrel/HierarchyExtensions.h"
#include "ostrel/ManagerBase.h"
#include "ostrel/NavMeshHelper.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// A service whose set-up succeeds once `ready` is set.
class CountingService : public Ostrel::Common::ManagerBase<CountingService> {
public:
    // The counters are static so the test can read them without going through Use, which would
    // itself trigger a set-up. They are not reset, so the expected numbers hold for one run per
    // process.
    static inline bool ready = false;
    static inline int inits = 0;
    static inline int releases = 0;
    // Returns the number of earlier uses, which shows whether the instance and its state were
    // kept.
    static int Use() { return _Instance().uses++; }

protected:
    bool OnInit() override {
        ++inits;
        return ready;
    }
    void OnRelease() override { ++releases; }

private:
    int uses = 0;
};

TEST(ManagerBaseTest, SetUpIsRetriedUntilItSucceedsAndAfterRelease) {
    CountingService::Release();  // before any Init: nothing
    EXPECT_EQ(CountingService::PeekInstance(), nullptr);
    EXPECT_EQ(CountingService::releases, 0);

    CountingService::Use();
    CountingService::Use();
    EXPECT_EQ(CountingService::inits, 2);  // failed: tried on every use
    CountingService::ready = true;
    CountingService::Use();
    CountingService::Use();
    EXPECT_EQ(CountingService::inits, 3);
    CountingService* instance = CountingService::PeekInstance();

    CountingService::Release();
    EXPECT_EQ(CountingService::releases, 1);
    // Four uses came before, returning 0 to 3, so 4 means the count survived the release. Set-up
    // ran once more, taking inits from 3 to 4.
    EXPECT_EQ(CountingService::Use(), 4);  // the same instance, set up again
    EXPECT_EQ(CountingService::inits, 4);
    EXPECT_EQ(CountingService::PeekInstance(), instance);
}

class NavMeshHelperTest : public testing_support::TestWorld {};

TEST_F(NavMeshHelperTest, PointsSnapToTheMeshOrToItsClosestEdge) {
    GameObject* ground = Make("Ground");
    auto* src = ground->AddComponent<NavMeshSource>();
    src->SetKind(NavMeshSourceKind::Walkable);
    // With a height of 1, the top of the box lies at y = 0. With a width of 20 around x = 100, it
    // spans x from 90 to 110.
    src->SetCenter({100, -0.5f, 0});
    src->SetSize({20, 1, 20});
    ASSERT_TRUE(NavMesh::Build());
    using Ostrel::Common::NavMeshHelper;
    const Vector3 above = NavMeshHelper::Calc_AvailableMovePoint({100, 10, 0}, false);
    EXPECT_NEAR(above.x, 100.0f, 0.2f);
    EXPECT_NEAR(above.y, 0.0f, 0.3f);
    // Far from every mesh point: zero, unless the closest edge may be used.
    EXPECT_EQ(NavMeshHelper::Calc_AvailableMovePoint({0, 0, 0}, false), Vector3::zero());
    const Vector3 edge = NavMeshHelper::Calc_AvailableMovePoint({0, 0, 0}, true);
    EXPECT_NE(edge, Vector3::zero());
    // Seen from the origin, the nearest side of the box is at 100 - 20 / 2 = 90.
    EXPECT_NEAR(edge.x, 90.0f, 1.0f);
}

TEST_F(NavMeshHelperTest, TypedRecursiveSearchSkipsTheTarget) {
    // The root and the leaf share a name, so a search that also tested its starting object would
    // return the root instead of the leaf.
    GameObject* root = Make("Item");
    GameObject* child = Make("Mid");
    GameObject* leaf = Make("Item");
    child->transform()->SetParent(root->transform(), false);
    leaf->transform()->SetParent(child->transform(), false);
    auto* source = leaf->AddComponent<NavMeshSource>();
    using Ostrel::Common::HierarchyExtensions;
    EXPECT_EQ(HierarchyExtensions::FindRecursive<NavMeshSource>(root, "Item"), source);
    EXPECT_EQ(HierarchyExtensions::FindRecursiveGameObject(root->transform(), "Item"), leaf);
    // The cast gives the null a type, which selects the GameObject form of the search. A null
    // start yields null.
    EXPECT_EQ(HierarchyExtensions::FindRecursive<NavMeshSource>(static_cast<GameObject*>(nullptr), "Item"), nullptr);
    EXPECT_EQ(HierarchyExtensions::FindRecursiveGameObject(root, "Missing"), nullptr);
}

}  // namespace
