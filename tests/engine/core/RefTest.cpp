/*
 * Checks that a Ref follows the life of an engine object: it tests true while the object exists
 * and turns empty once it is gone, with no action by the holder. Destroy leaves the object alive
 * until the frame ends, which Tick brings about, while DestroyImmediate takes effect at once.
 * Instance ids and the search for objects by type are tested on the same kind of world.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class Thing : public Behaviour {};
class OtherThing : public Behaviour {};

class RefTest : public TestWorld {};

TEST_F(RefTest, EmptiesAtTheEndOfTheFrameOfDestroy) {
    GameObject* go = Make("G");
    GameObject* child = Make("Child");
    child->transform()->SetParent(go->transform());
    Ref<GameObject> ref(go);
    // These two refs point at the child's component and transform, which are never destroyed
    // directly, so they show that destruction spreads down the hierarchy.
    Ref<Thing> comp(child->AddComponent<Thing>());
    Ref<Transform> tr(child->transform());

    Object::Destroy(go);
    EXPECT_TRUE(ref) << "alive until the end of the frame";
    EXPECT_TRUE(ref->IsDestroyPending());
    Tick();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp) << "children go with their parent";
    EXPECT_FALSE(tr);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_EQ(comp.get(), nullptr);
}

TEST_F(RefTest, ConversionsAndIds) {
    GameObject* go = Make("G");
    Thing* t = go->AddComponent<Thing>();
    Ref<Thing> thing(t);
    // Going from derived to base is implicit. The way back goes through As, which gives an empty
    // Ref when the object is not of the requested type.
    Ref<Behaviour> base = thing;
    Ref<Component> comp = base;
    EXPECT_EQ(comp.get(), t);
    EXPECT_TRUE(base.As<Thing>());
    EXPECT_FALSE(base.As<OtherThing>());
    EXPECT_EQ(thing.id(), t->GetInstanceID());
    Object::DestroyImmediate(t);
    EXPECT_FALSE(thing);
    EXPECT_NE(thing.id(), 0) << "the id outlives the object";
}

TEST_F(RefTest, InstanceIdsAreNeverReused) {
    std::set<InstanceId> seen;
    for (int round = 0; round < 50; ++round) {
        GameObject* go = Make("G");
        // insert reports false in second for an id already in the set. As each object is gone
        // before the next round, an id recycled from a destroyed object would show up here as a
        // duplicate.
        EXPECT_TRUE(seen.insert(go->GetInstanceID()).second);
        EXPECT_TRUE(seen.insert(go->transform()->GetInstanceID()).second);
        Object::Destroy(go);
        Tick();
    }
}

TEST_F(RefTest, FindObjectsOfTypeSkipsInactiveUnlessAsked) {
    Make("A")->AddComponent<Thing>();
    GameObject* b = Make("B");
    b->AddComponent<Thing>();
    b->SetActive(false);
    // Only A's component counts here, since B's object is inactive. Passing true brings in both,
    // and a type with no instance gives null.
    EXPECT_EQ(Object::FindObjectsOfType<Thing>().size(), 1u);
    EXPECT_EQ(Object::FindObjectsOfType<Thing>(true).size(), 2u);
    EXPECT_EQ(Object::FindObjectOfType<OtherThing>(), nullptr);
}

}  // namespace
