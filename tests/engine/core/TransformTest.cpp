/*
 * Checks the transform hierarchy: local and world poses, parenting, change tracking and lookups.
 * Moving a parent changes what its children report, and world matrices are cached between reads,
 * so several tests read values first, change something above and then read again. version() and
 * hasChanged() are the visible signs of such a change. Most poses are compared through two helpers
 * with a tolerance, because rotation math rounds. Many expected positions follow from one rule: a
 * yaw of 90 degrees turns +z into +x and +x into -z.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class TransformTest : public TestWorld {};

class Probe : public Behaviour {};
// A Transform subclass; adding it to an object replaces the transform that is there, which the
// last test relies on.
class WideTransform : public Transform {};

// The tolerance is absolute and applies to each axis on its own, so it does not grow with large
// coordinates.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// q and -q describe the same rotation, so the sign of the dot product is dropped. For unit
// quaternions its size is 1 when both agree.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
    EXPECT_GT(std::fabs(Quaternion::Dot(a, b)), 1.0f - 1e-5f);
}

TEST_F(TransformTest, ReparentKeepsOrResetsWorldPose) {
    struct Row {
        bool worldPositionStays;
    };
    for (Row row : {Row{true}, Row{false}}) {
        SCOPED_TRACE(row.worldPositionStays ? "world position stays" : "local values kept");
        Transform* parent = Make("P")->transform();
        parent->SetPosition(Vector3(10, 0, 5));
        parent->SetRotation(Quaternion::Euler(0, 90, 0));
        // With the same scale on three axes the child's world pose can be kept. An uneven scale
        // above a rotated child would bring shear, which position, rotation and scale cannot
        // express.
        parent->SetLocalScale(Vector3(2, 2, 2));

        Transform* child = Make("C")->transform();
        child->SetPosition(Vector3(1, 2, 3));
        child->SetRotation(Quaternion::Euler(10, 20, 30));
        Vector3 worldPos = child->position();
        Quaternion worldRot = child->rotation();

        child->SetParent(parent, row.worldPositionStays);
        if (row.worldPositionStays) {
            ExpectNear(child->position(), worldPos);
            ExpectSameRotation(child->rotation(), worldRot);
            ExpectNear(child->lossyScale(), Vector3(1, 1, 1));
            ExpectNear(child->localScale(), Vector3(0.5f, 0.5f, 0.5f));
        } else {
            ExpectNear(child->localPosition(), Vector3(1, 2, 3));
            // local (1,2,3) scaled by 2 and yawed 90: x' = z*2, z' = -x*2
            ExpectNear(child->position(), Vector3(10 + 6, 4, 5 - 2));
        }
        // And back to the root: the world pose survives the round trip.
        Vector3 before = child->position();
        Quaternion beforeRot = child->rotation();
        child->SetParent(nullptr, true);
        ExpectNear(child->position(), before);
        ExpectSameRotation(child->rotation(), beforeRot);
        EXPECT_EQ(child->parent(), nullptr);
        EXPECT_EQ(parent->childCount(), 0);
    }
}

TEST_F(TransformTest, PointAndDirectionRoundTrips) {
    Transform* a = Make("A")->transform();
    Transform* b = Make("B")->transform();
    b->SetParent(a);
    a->SetPositionAndRotation(Vector3(3, -1, 2), Quaternion::Euler(30, 45, 60));
    // Uneven scale on the parent together with the rotated child shears the space of b, so the
    // inverses have to undo more than a rotation and one factor.
    a->SetLocalScale(Vector3(1, 2, 3));
    b->SetLocalPosition(Vector3(0.5f, 1, -2));
    b->SetLocalRotation(Quaternion::Euler(0, -30, 0));
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(1, 2, 3), Vector3(-5, 0.25f, 9)}) {
        ExpectNear(b->InverseTransformPoint(b->TransformPoint(p)), p);
        ExpectNear(b->InverseTransformDirection(b->TransformDirection(p)), p);
        ExpectNear(b->InverseTransformVector(b->TransformVector(p)), p);
    }
    // localPosition is given in the parent's space, so the parent's TransformPoint must map it to
    // the world position.
    ExpectNear(b->position(), a->TransformPoint(b->localPosition()));
    ExpectNear(b->forward(), b->rotation() * Vector3::forward());
}

TEST_F(TransformTest, MovingAParentMovesChildrenAndMarksThemChanged) {
    Transform* p = Make("P")->transform();
    Transform* c = Make("C")->transform();
    c->SetParent(p);
    c->SetLocalPosition(Vector3(0, 0, 1));
    // Cleared here so that the flag checked below can be put down to the parent's move.
    c->SetHasChanged(false);
    auto version = c->version();
    p->SetPosition(Vector3(0, 5, 0));
    ExpectNear(c->position(), Vector3(0, 5, 1));
    EXPECT_TRUE(c->hasChanged());
    EXPECT_GT(c->version(), version);
    p->SetRotation(Quaternion::Euler(0, 90, 0));
    ExpectNear(c->position(), Vector3(1, 5, 0));  // +z yawed 90 becomes +x
}

TEST_F(TransformTest, ASetThatChangesNothingKeepsTheVersionOfTheTransformAndItsChildren) {
    Transform* p = Make("P")->transform();
    Transform* c = Make("C")->transform();
    p->SetPositionAndRotation(Vector3(1, 2, 3), Quaternion::Euler(10, 20, 30));
    p->SetLocalScale(Vector3(2, 2, 2));
    c->SetParent(p, false);
    c->SetLocalPosition(Vector3(0, 0, 1));
    struct Row {
        const char* what;
        std::function<void()> set;
    };
    // Every row writes back the value just read. The world setters are tried on a root, where
    // world and local values are the same, so no conversion through a parent can round them. A
    // higher version here would report a change that did not happen.
    const Row rows[] = {
        {"local position", [&] { p->SetLocalPosition(p->localPosition()); }},
        {"local rotation", [&] { p->SetLocalRotation(p->localRotation()); }},
        {"local scale", [&] { p->SetLocalScale(p->localScale()); }},
        {"local position and rotation", [&] { p->SetLocalPositionAndRotation(p->localPosition(), p->localRotation()); }},
        {"world position of a root", [&] { p->SetPosition(p->position()); }},
        {"world rotation of a root", [&] { p->SetRotation(p->rotation()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto parentVersion = p->version();
        const auto childVersion = c->version();
        const Vector3 childWorld = c->position();
        row.set();
        EXPECT_EQ(p->version(), parentVersion);
        EXPECT_EQ(c->version(), childVersion);
        EXPECT_EQ(c->position(), childWorld);
    }
}

TEST_F(TransformTest, AChangedSetRefreshesTheWorldMatricesAndInversesOfChildren) {
    Transform* p = Make("P")->transform();
    Transform* c = Make("C")->transform();
    Transform* g = Make("G")->transform();
    c->SetParent(p, false);
    g->SetParent(c, false);
    c->SetLocalPosition(Vector3(0, 0, 1));
    g->SetLocalPosition(Vector3(1, 0, 0));
    // Read every cached matrix once, so that a stale one would show below.
    ExpectNear(g->position(), Vector3(1, 0, 1));
    ExpectNear(g->InverseTransformPoint(Vector3(1, 0, 1)), Vector3(0, 0, 0));
    ExpectNear(c->InverseTransformPoint(Vector3(1, 0, 1)), Vector3(1, 0, 0));

    struct Row {
        const char* what;
        std::function<void()> set;
        Vector3 grandchild;  // world position of G afterwards
    };
    // The rows build on each other. G starts at (1, 0, 1); scale 2 gives (2, 0, 2); the yaw turns
    // that into (2, 0, -2); the move adds 5 to y. Last, C goes to (0, 5, 0), and G lies 1 * 2
    // along C's turned x axis, at (0, 5, -2).
    const Row rows[] = {
        {"parent scaled", [&] { p->SetLocalScale(Vector3(2, 2, 2)); }, Vector3(2, 0, 2)},
        {"parent yawed", [&] { p->SetLocalRotation(Quaternion::Euler(0, 90, 0)); }, Vector3(2, 0, -2)},
        {"parent moved", [&] { p->SetLocalPosition(Vector3(0, 5, 0)); }, Vector3(2, 5, -2)},
        {"child moved in world space", [&] { c->SetPosition(Vector3(0, 5, 0)); }, Vector3(0, 5, -2)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto version = g->version();
        row.set();
        EXPECT_GT(g->version(), version);
        ExpectNear(g->position(), row.grandchild);
        // A fresh position with a stale inverse would pass the line above and fail here.
        ExpectNear(g->InverseTransformPoint(row.grandchild), Vector3(0, 0, 0));
        ExpectNear(g->worldToLocalMatrix().MultiplyPoint3x4(g->TransformPoint(Vector3(1, 2, 3))), Vector3(1, 2, 3));
    }
}

// A second change above a subtree that is still marked from the first one
// skips it; whatever was read or cleared below in between must see the second.
TEST_F(TransformTest, ASecondChangeAboveReachesWhatWasReadBelowSinceTheFirst) {
    using Seen = std::vector<std::pair<Transform*, std::uint64_t>>;
    struct Row {
        const char* what;
        // Runs between the two moves of the root. It may read or clear something or regroup the
        // tree, and it can add a version it has read to seen.
        std::function<void(Transform& child, Transform& grandchild, Transform& other, Seen& seen)> between;
    };
    const Row rows[] = {
        {"nothing", [](Transform&, Transform&, Transform&, Seen&) {}},
        {"grandchild's version", [](Transform&, Transform& g, Transform&, Seen& seen) { seen.push_back({&g, g.version()}); }},
        {"child's version", [](Transform& c, Transform&, Transform&, Seen& seen) { seen.push_back({&c, c.version()}); }},
        {"grandchild's world position", [](Transform&, Transform& g, Transform&, Seen&) { (void)g.position(); }},
        {"grandchild's inverse", [](Transform&, Transform& g, Transform&, Seen&) { (void)g.worldToLocalMatrix(); }},
        {"grandchild's change flag cleared", [](Transform&, Transform& g, Transform&, Seen&) { g.SetHasChanged(false); }},
        {"child's change flag cleared", [](Transform& c, Transform&, Transform&, Seen&) { c.SetHasChanged(false); }},
        {"grandchild moved under another", [](Transform&, Transform& g, Transform& o, Seen&) { g.SetParent(&o, false); }},
        {"another moved under the grandchild",
         [](Transform&, Transform& g, Transform& o, Seen& seen) {
             // The other transform was clean and outside the tree until now. The second move has
             // to reach it although the grandchild above it may still be marked from the first.
             o.SetParent(&g, false);
             seen.push_back({&o, o.version()});
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Transform* root = Make("Root")->transform();
        Transform* child = Make("Child")->transform();
        Transform* grandchild = Make("Grandchild")->transform();
        Transform* sibling = Make("Sibling")->transform();
        Transform* other = Make("Other")->transform();
        child->SetParent(root, false);
        sibling->SetParent(root, false);
        grandchild->SetParent(child, false);
        grandchild->SetLocalPosition(Vector3(0, 0, 1));
        other->SetLocalPosition(Vector3(0, 2, 0));
        // Everything read and cleared: a clean start.
        const std::vector<Transform*> all = {root, child, grandchild, sibling, other};
        // Pairs a transform with a version that has been read. One transform may appear twice,
        // once from the clean start and once from the row's own step, and its final version must
        // differ from both.
        Seen seen;
        for (Transform* t : all) {
            (void)t->position();
            (void)t->worldToLocalMatrix();
            seen.push_back({t, t->version()});
            t->SetHasChanged(false);
        }

        root->SetPosition(Vector3(1, 0, 0));
        row.between(*child, *grandchild, *other, seen);
        root->SetPosition(Vector3(5, 0, 0));

        for (Transform* t : all) {
            // Skips what the second move cannot affect: other in the rows that leave it outside,
            // and the grandchild once it was moved under other.
            if (!t->IsChildOf(root)) continue;
            SCOPED_TRACE(t->name());
            // For the rows that clear a flag in between, this shows that the second move sets it
            // again.
            EXPECT_TRUE(t->hasChanged());
            for (const auto& [seenAt, version] : seen) {
                if (seenAt == t) {
                    EXPECT_NE(t->version(), version);
                }
            }
            // World values follow the second change.
            Vector3 expected = t->localPosition();
            // There is no rotation or scale in this tree, so a world position is the sum of local
            // positions. For the grandchild under child that is (0, 0, 1) + (0, 0, 0) + (5, 0, 0)
            // = (5, 0, 1).
            for (Transform* p = t->parent(); p != nullptr; p = p->parent()) expected += p->localPosition();
            ExpectNear(t->position(), expected, 0.0f);
            ExpectNear(t->InverseTransformPoint(expected), Vector3::zero(), 1e-6f);
        }
    }
}

TEST_F(TransformTest, HierarchyQueries) {
    GameObject* root = Make("Root");
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    GameObject* deep = Make("Deep");
    a->transform()->SetParent(root->transform());
    b->transform()->SetParent(root->transform());
    deep->transform()->SetParent(b->transform());

    EXPECT_EQ(root->transform()->childCount(), 2);
    EXPECT_EQ(root->transform()->Find("B/Deep"), deep->transform());
    // Transform::Find walks a path from the direct children, so Deep alone is not found, while
    // GameObject::Find below finds it two levels down.
    EXPECT_EQ(root->transform()->Find("Deep"), nullptr);
    EXPECT_EQ(deep->transform()->root(), root->transform());
    EXPECT_TRUE(deep->transform()->IsChildOf(root->transform()));
    EXPECT_EQ(GameObject::Find("Root/B/Deep"), deep);
    EXPECT_EQ(GameObject::Find("Deep"), deep);

    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(root->transform()->GetChild(0), b->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);

    // Cycles are refused.
    root->transform()->SetParent(deep->transform());
    EXPECT_EQ(root->transform()->parent(), nullptr);
    EXPECT_TRUE(log().Contains("child of itself"));

    // Scene roots keep their own order.
    EXPECT_EQ(root->scene().rootCount(), 1);
    deep->transform()->SetParent(nullptr);
    EXPECT_EQ(root->scene().rootCount(), 2);
    EXPECT_EQ(root->scene().GetRootGameObjects().back(), deep);
}

TEST_F(TransformTest, LookAtAndRotate) {
    Transform* t = Make("T")->transform();
    // 15 * sin 30 is 7.5 and 15 * cos 30 is 12.990381, so looking at the origin means a pitch of
    // 30 degrees down with no yaw.
    t->SetPosition(Vector3(0, 7.5f, -12.990381f));
    t->LookAt(Vector3::zero());
    Vector3 e = t->eulerAngles();
    EXPECT_NEAR(e.x, 30.0f, 1e-3f);
    EXPECT_NEAR(e.y, 0.0f, 1e-3f);

    Transform* r = Make("R")->transform();
    r->Rotate(Vector3(0, 90, 0));
    ExpectNear(r->forward(), Vector3(1, 0, 0));
    // The axis runs through the object's own position, so this turns it without moving it: +x
    // becomes -z.
    r->RotateAround(Vector3::zero(), Vector3::up(), 90);
    ExpectNear(r->forward(), Vector3(0, 0, -1));
    r->Translate(Vector3(0, 0, 2));  // along its own forward
    ExpectNear(r->position(), Vector3(0, 0, -2));
}

TEST_F(TransformTest, ParentingChangesActiveStateAndScene) {
    GameObject* off = Make("Off");
    off->SetActive(false);
    GameObject* c = Make("C");
    c->transform()->SetParent(off->transform());
    EXPECT_FALSE(c->activeInHierarchy());
    // c's own flag was not touched, so it becomes active again as soon as the inactive parent is
    // gone.
    c->transform()->SetParent(nullptr);
    EXPECT_TRUE(c->activeInHierarchy());

    GameObject* keeper = Make("Keeper");
    Object::DontDestroyOnLoad(keeper);
    // A child goes into the scene of its new parent, so this takes c out of the scene that still
    // holds off.
    c->transform()->SetParent(keeper->transform());
    EXPECT_EQ(c->scene(), keeper->scene());
    EXPECT_NE(c->scene(), off->scene());
}

// Every component answers transform() with its object's current transform,
// also after a subclass replaced it and for components added later.
TEST_F(TransformTest, ComponentsFollowAReplacedTransform) {
    GameObject* parent = Make("Parent");
    GameObject* go = Make("G");
    go->transform()->SetParent(parent->transform());
    go->transform()->SetLocalPosition(Vector3(1, 2, 3));
    // Added before the replacement: a component that held on to the old transform would fail the
    // check after wide is added.
    Probe* before = go->AddComponent<Probe>();
    EXPECT_EQ(before->transform(), go->transform());
    EXPECT_EQ(go->transform()->transform(), go->transform());

    auto* wide = go->AddComponent<WideTransform>();
    EXPECT_EQ(go->transform(), wide);
    EXPECT_EQ(before->transform(), wide);
    EXPECT_EQ(wide->transform(), wide);
    EXPECT_EQ(wide->parent(), parent->transform()) << "the new transform takes the old one's place";
    ExpectNear(wide->localPosition(), Vector3(1, 2, 3));
    Probe* after = go->AddComponent<Probe>();
    EXPECT_EQ(after->transform(), wide);
}

}  // namespace
