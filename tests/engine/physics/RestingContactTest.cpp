// Colliders that do not move between steps keep their overlaps from one step
// to the next; these cases change the world in ways that leave no moving shape
// behind at the step (a move seen first by a query, a trigger flag, a long rest).

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

class Counter : public Behaviour {
public:
    int enters = 0, exits = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

class RestingContactTest : public testing_support::TestWorld {
protected:
    void SetUp() override { Physics::ResetSettings(); }

    SphereCollider* Ball(const char* name, const Vector3& at, bool trigger) {
        GameObject* go = Make(name);
        go->transform()->SetPosition(at);
        auto* c = go->AddComponent<SphereCollider>();
        c->SetRadius(0.5f);
        c->SetIsTrigger(trigger);
        return c;
    }
};

TEST_F(RestingContactTest, ContactsFollowChangesMadeWhileNothingMovesAtTheStep) {
    struct Case {
        const char* what;
        Vector3 bStart;
        bool bTrigger;
        // Between two steps, with nothing moving at the next one.
        void (*change)(SphereCollider& b);
        int enters, exits;
    };
    const Case cases[] = {
        {"a long rest keeps one contact", {0.5f, 0, 0}, true, [](SphereCollider&) {}, 1, 0},
        {"moved in and seen first by a query", {5, 0, 0}, true,
         [](SphereCollider& b) {
             b.transform()->SetPosition({0.5f, 0, 0});
             Physics::OverlapSphere({0, 0, 0}, 1.0f);
         },
         1, 0},
        {"moved out and seen first by a query", {0.5f, 0, 0}, true,
         [](SphereCollider& b) {
             b.transform()->SetPosition({5, 0, 0});
             Physics::OverlapSphere({0, 0, 0}, 1.0f);
         },
         1, 1},
        {"both solid, then one a trigger", {0.5f, 0, 0}, false, [](SphereCollider& b) { b.SetIsTrigger(true); }, 1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SphereCollider* a = Ball("A", {0, 0, 0}, c.bTrigger);
        SphereCollider* b = Ball("B", c.bStart, c.bTrigger);
        auto* counter = a->gameObject()->AddComponent<Counter>();
        TickFor(0.5);
        c.change(*b);
        TickFor(1.0);
        EXPECT_EQ(counter->enters, c.enters);
        EXPECT_EQ(counter->exits, c.exits);
        Object::Destroy(a->gameObject());
        Object::Destroy(b->gameObject());
        Tick();
    }
}

}  // namespace
}  // namespace engine
