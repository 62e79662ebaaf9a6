// Reflected fields of the colliders and the body, and setters during play.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/FieldProbe.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using testing_support::FieldProbe;
using Names = std::vector<std::string>;

class ColliderFieldsTest : public testing_support::TestWorld {
protected:
    // Settings changed by an earlier test must not carry over into this one.
    void SetUp() override { Physics::ResetSettings(); }

    // Adds a T to a fresh object and lets the probe collect the field names as they are visited,
    // so a comparison checks their order as well as their spelling.
    template <class T>
    Names FieldsOf() {
        FieldProbe probe;
        Make()->AddComponent<T>()->VisitFields(probe);
        return probe.names;
    }
};

TEST_F(ColliderFieldsTest, EachTypeListsItsFieldsUnderStableNames) {
    EXPECT_EQ(FieldsOf<SphereCollider>(), (Names{"isTrigger", "center", "radius"}));
    EXPECT_EQ(FieldsOf<BoxCollider>(), (Names{"isTrigger", "center", "size"}));
    EXPECT_EQ(FieldsOf<CapsuleCollider>(), (Names{"isTrigger", "center", "radius", "height", "direction"}));
    EXPECT_EQ(FieldsOf<Rigidbody>(), (Names{"mass", "useGravity", "isKinematic"}));
    for (const char* name : {"SphereCollider", "BoxCollider", "CapsuleCollider", "Rigidbody"}) {
        // Looked up by its text name. The ASSERT ends the test on null, because the next line
        // dereferences info.
        const TypeRegistry::TypeInfo* info = TypeRegistry::Find(name);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_NE(info->createComponent, nullptr);
    }
}

TEST_F(ColliderFieldsTest, FieldsLoadedBeforeActivationShapeTheFirstStep) {
    GameObject* other = Make("Other");
    // With the loaded sphere at the origin, a radius of 2 needs only 0.3 more from this one to
    // reach x = 2.3, while a radius of 1 would need 1.3.
    other->transform()->SetPosition({2.3f, 0, 0});
    auto* solid = other->AddComponent<SphereCollider>();

    GameObject* go = Make("Loaded");
    // Switched off before the collider is added, so the loaded values are in place before its
    // first activation.
    go->SetActive(false);
    auto* sphere = go->AddComponent<SphereCollider>();
    FieldProbe loader;
    loader.floats["radius"] = 2.0f;
    loader.bools["isTrigger"] = true;
    sphere->VisitFields(loader);
    go->SetActive(true);
    Tick();
    EXPECT_TRUE(sphere->isTrigger());
    EXPECT_TRUE(engine().GetSystem<PhysicsSystem>().HasContact(*sphere, *solid));

    // Assigned from outside during play: seen at the next step.
    loader.floats["radius"] = 1.0f;
    // No setter is called here. The step itself has to notice the new radius and end the contact.
    sphere->VisitFields(loader);
    Tick();
    EXPECT_FALSE(engine().GetSystem<PhysicsSystem>().HasContact(*sphere, *solid));
}

TEST_F(ColliderFieldsTest, SettersReshapeTheColliderAtOnceForQueries) {
    GameObject* go = Make("Box");
    auto* box = go->AddComponent<BoxCollider>();
    Tick();
    // The query sphere spans z 1.3 to 1.5, beyond the default box, which ends before that.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 1.4f}, 0.1f).empty());
    // A depth of 3 reaches z = 1.5 and so covers the query. No Tick follows, so the query must see
    // the new shape by itself.
    box->SetSize({1, 1, 3});
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 1.4f}, 0.1f).size(), 1u);
    // The box now spans z 3.5 to 6.5 and has left the query sphere.
    box->SetCenter({0, 0, 5});
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 1.4f}, 0.1f).empty());
    EXPECT_EQ(box->bounds().center(), Vector3(0, 0, 5));

    auto* capsule = Make("Capsule")->AddComponent<CapsuleCollider>();
    // 3 is out of range: the direction stays at 1 and a message is logged.
    capsule->SetDirection(3);
    EXPECT_EQ(capsule->direction(), 1);
    EXPECT_TRUE(log().Contains("direction"));
    // Cleared so that the next check can't be met by the message of the setter.
    log().Clear();
    FieldProbe loader;
    loader.ints["direction"] = 7;
    // Loading a field applies the same range check as the setter, and its message names the object
    // and the value.
    capsule->VisitFields(loader);
    EXPECT_EQ(capsule->direction(), 1);
    EXPECT_TRUE(log().Contains("CapsuleCollider on 'Capsule': direction 7"));
    capsule->SetDirection(2);
    // The height of 0.5 is raised to the diameter of 1, which leaves a ball, so the bounds are a
    // unit cube whatever the direction.
    capsule->SetHeight(0.5f);  // never shorter than its diameter
    EXPECT_EQ(capsule->bounds().size(), Vector3(1, 1, 1));
}

TEST_F(ColliderFieldsTest, RigidbodyMovesItsTransformAndIsFoundFromChildren) {
    GameObject* root = Make("Root");
    auto* body = root->AddComponent<Rigidbody>();
    GameObject* child = Make("Child");
    child->transform()->SetParent(root->transform());
    auto* collider = child->AddComponent<SphereCollider>();
    EXPECT_EQ(collider->attachedRigidbody(), body);
    EXPECT_TRUE(body->useGravity());
    EXPECT_FALSE(body->isKinematic());
    // Position and child bounds are read without a Tick, so the move must reach the transform at
    // once.
    body->MovePosition({1, 2, 3});
    EXPECT_EQ(body->position(), Vector3(1, 2, 3));
    EXPECT_EQ(collider->bounds().center(), Vector3(1, 2, 3));
    body->SetVelocity({0, 0, 4});
    EXPECT_EQ(body->velocity(), Vector3(0, 0, 4));
    // The body is looked up through the current parents, so detaching the child must drop it.
    child->transform()->SetParent(nullptr);
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
}

}  // namespace
}  // namespace engine
