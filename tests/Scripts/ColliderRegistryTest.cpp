/*
 * Fills a registry that maps colliders to their owners, destroys one side or the other, and checks
 * what a lookup still returns. The first test half watches the map's size, the second who holds an
 * entry when two owners claim one collider.
 */
#include <gtest/gtest.h>

#include "Scripts/ColliderRegistry.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class Owner : public Behaviour {};

class ColliderRegistryTest : public testing_support::TestWorld {};

TEST_F(ColliderRegistryTest, DeadEntriesReadAsGoneAndDoNotPileUpOverRounds) {
    ColliderRegistry<Owner> registry;
    for (int round = 0; round < 20; ++round) {
        std::vector<GameObject*> objects;
        for (int i = 0; i < 30; ++i) {
            GameObject* go = Make("Figure");
            Ref<Collider> col(go->AddComponent<SphereCollider>());
            registry.Register(col, go->AddComponent<Owner>());
            Owner* found = nullptr;
            EXPECT_TRUE(registry.TryGet(col.get(), found));
            objects.push_back(go);
        }
        for (GameObject* go : objects) Object::Destroy(go);
        // The tick carries out the pending destruction, so the next round registers beside dead
        // entries.
        Tick();
    }
    // 20 rounds of 30 make 600 registrations; a map that kept dead entries would hold them all.
    EXPECT_LT(registry.size(), 200u) << "entries of destroyed colliders are dropped as the map grows";

    GameObject* go = Make("Last");
    Ref<Collider> col(go->AddComponent<SphereCollider>());
    auto* first = go->AddComponent<Owner>();
    auto* second = go->AddComponent<Owner>();
    registry.Register(col, first);
    registry.Register(col, second);
    Owner* found = nullptr;
    ASSERT_TRUE(registry.TryGet(col.get(), found));
    EXPECT_EQ(found, first) << "the first registration wins";
    registry.Unregister(col, second);
    EXPECT_TRUE(registry.TryGet(col.get(), found)) << "only the owner's own entry is removed";
    // Only the owner dies here. The collider is still alive, so the lookup has to check the owner
    // as well as the key.
    Object::DestroyImmediate(first);
    EXPECT_FALSE(registry.TryGet(col.get(), found));
    registry.Register(col, second);
    EXPECT_TRUE(registry.TryGet(col.get(), found));
    EXPECT_EQ(found, second) << "a dead owner's entry is taken over";
}

}  // namespace
