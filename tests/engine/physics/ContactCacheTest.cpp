// The contact step keeps what it learnt about unchanged colliders (their shapes,
// their broadphase boxes with a margin, the colliders near them) from step to
// step. Every change that can start or end a contact must still be seen: a
// move too small to leave the broadphase box, a move made by a parent, a new
// layer, radius or matrix, a collider switched off and on.

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

constexpr int kLayerA = 8;
constexpr int kLayerB = 9;
constexpr int kLayerC = 10;

class ContactCacheTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        Physics::ResetSettings();
        Physics::IgnoreLayerCollision(kLayerA, kLayerC);
    }
    void TearDown() override { Physics::ResetSettings(); }

    SphereCollider* Ball(const Vector3& at, float radius, bool trigger, int layer = kLayerA,
                         Transform* parent = nullptr) {
        GameObject* go = Make("Ball");
        if (parent != nullptr) go->transform()->SetParent(parent, false);
        go->transform()->SetLocalPosition(at);
        go->SetLayer(layer);
        auto* c = go->AddComponent<SphereCollider>();
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
        return c;
    }

    PhysicsSystem& physics() { return engine().GetSystem<PhysicsSystem>(); }
};

// Whether the two should be in contact after a step: both on, one a trigger,
// layers that collide, shapes that meet now.
bool ShouldTouch(const Collider& a, const Collider& b) {
    if (!a.isActiveAndEnabled() || !b.isActiveAndEnabled()) return false;
    if (!a.isTrigger() && !b.isTrigger()) return false;
    if (Physics::GetIgnoreLayerCollision(a.gameObject()->layer(), b.gameObject()->layer())) return false;
    return CollisionShape::Overlap(a.WorldShape(), b.WorldShape());
}

TEST_F(ContactCacheTest, EachChangeIsSeenAtTheNextStep) {
    struct Case {
        const char* what;
        Vector3 bStart;  // a is a trigger of radius 0.5 at the origin, b the same radius
        bool parented;   // b is the child of an object at the origin
        void (*change)(SphereCollider& b);
        bool touchBefore, touchAfter;
    };
    const Case cases[] = {
        {"a small move out, inside the broadphase margin", {0.99f, 0, 0}, false,
         [](SphereCollider& b) { b.transform()->SetPosition({1.01f, 0, 0}); }, true, false},
        {"a small move in", {1.01f, 0, 0}, false, [](SphereCollider& b) { b.transform()->SetPosition({0.99f, 0, 0}); },
         false, true},
        {"moved out by its parent", {0.5f, 0, 0}, true,
         [](SphereCollider& b) { b.transform()->parent()->SetPosition({5, 0, 0}); }, true, false},
        {"moved in by its parent", {5.5f, 0, 0}, true,
         [](SphereCollider& b) { b.transform()->parent()->SetPosition({-5, 0, 0}); }, false, true},
        {"its parent scaled up", {0.9f, 0, 0}, true,
         [](SphereCollider& b) { b.transform()->parent()->SetLocalScale({2, 2, 2}); }, true, false},
        {"a layer that ignores the other's", {0.5f, 0, 0}, false,
         [](SphereCollider& b) { b.gameObject()->SetLayer(kLayerC); }, true, false},
        {"the matrix ignores the pair", {0.5f, 0, 0}, false,
         [](SphereCollider&) { Physics::IgnoreLayerCollision(kLayerA, kLayerA); }, true, false},
        {"the radius shrinks", {0.9f, 0, 0}, false, [](SphereCollider& b) { b.SetRadius(0.3f); }, true, false},
        {"the radius grows", {1.2f, 0, 0}, false, [](SphereCollider& b) { b.SetRadius(0.8f); }, false, true},
        {"the centre moves", {0.9f, 0, 0}, false, [](SphereCollider& b) { b.SetCenter({0.2f, 0, 0}); }, true, false},
        {"disabled", {0.5f, 0, 0}, false, [](SphereCollider& b) { b.SetEnabled(false); }, true, false},
        {"its object deactivated", {0.5f, 0, 0}, false, [](SphereCollider& b) { b.gameObject()->SetActive(false); },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SphereCollider* a = Ball({0, 0, 0}, 0.5f, true);
        Transform* parent = c.parented ? Make("Parent")->transform() : nullptr;
        SphereCollider* b = Ball(c.bStart, 0.5f, false, kLayerA, parent);
        Tick(3);
        EXPECT_EQ(physics().HasContact(*a, *b), c.touchBefore);
        c.change(*b);
        Tick();
        EXPECT_EQ(physics().HasContact(*a, *b), c.touchAfter);
        Object::DestroyImmediate(a->gameObject());
        Object::DestroyImmediate(b->gameObject());
        if (parent != nullptr) Object::DestroyImmediate(parent->gameObject());
        Physics::ResetSettings();
        Physics::IgnoreLayerCollision(kLayerA, kLayerC);
    }
}

// Many colliders drifting, jumping, following parents, changing layer, radius,
// trigger flag and state at random: after every step the contacts are exactly
// the overlapping pairs.
TEST_F(ContactCacheTest, ContactsMatchBruteForceUnderRandomChanges) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto in = [&](float lo, float hi) { return lo + (hi - lo) * unit(rng); };
    const int layers[] = {kLayerA, kLayerB, kLayerC};
    std::vector<Transform*> parents;
    for (int i = 0; i < 4; ++i) {
        parents.push_back(Make("Parent")->transform());
        parents.back()->SetPosition({in(-8, 8), 0, in(-8, 8)});
    }
    std::vector<SphereCollider*> balls;
    for (int i = 0; i < 80; ++i) {
        Transform* parent = i % 5 == 0 ? parents[static_cast<std::size_t>(i / 5 % 4)] : nullptr;
        balls.push_back(Ball({in(-10, 10), in(-0.5f, 0.5f), in(-10, 10)}, in(0.1f, 2.5f), i % 3 != 0, layers[i % 3],
                             parent));
    }
    for (int step = 0; step < 150; ++step) {
        for (SphereCollider* b : balls) {
            const float r = unit(rng);
            Transform* t = b->transform();
            if (r < 0.5f) {
                // Drift by less than the broadphase margin.
                t->SetLocalPosition(t->localPosition() + Vector3(in(-0.08f, 0.08f), 0, in(-0.08f, 0.08f)));
            } else if (r < 0.53f) {
                t->SetLocalPosition({in(-10, 10), in(-0.5f, 0.5f), in(-10, 10)});
            } else if (r < 0.55f) {
                b->gameObject()->SetLayer(layers[static_cast<std::size_t>(rng() % 3)]);
            } else if (r < 0.57f) {
                b->SetRadius(b->radius() * in(0.7f, 1.4f));
            } else if (r < 0.58f) {
                b->SetIsTrigger(!b->isTrigger());
            } else if (r < 0.6f) {
                b->SetEnabled(!b->enabled());
            }
        }
        for (Transform* p : parents) p->SetPosition(p->position() + Vector3(in(-0.3f, 0.3f), 0, in(-0.3f, 0.3f)));
        if (step % 50 == 25) Physics::IgnoreLayerCollision(kLayerA, kLayerB, step % 100 == 25);
        Tick();
        std::size_t expected = 0;
        for (std::size_t i = 0; i < balls.size(); ++i) {
            for (std::size_t j = i + 1; j < balls.size(); ++j) {
                const bool touch = ShouldTouch(*balls[i], *balls[j]);
                expected += touch ? 1 : 0;
                ASSERT_EQ(physics().HasContact(*balls[i], *balls[j]), touch) << "step " << step << ", " << i << "-" << j;
            }
        }
        ASSERT_EQ(physics().contactCount(), expected) << "step " << step;
    }
}

}  // namespace
}  // namespace engine
