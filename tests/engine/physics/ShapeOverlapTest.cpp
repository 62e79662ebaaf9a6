// The exact shape tests behind contacts: each narrowphase pair touching, just
// apart, rotated and under scaled parents; closest points and ray hits.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

// One collider as plain data, so both sides of a case share one type. The functions below pack
// size according to the kind, and Build unpacks it.
struct ShapeSetup {
    enum Kind { Sphere, Box, Capsule } kind;
    Vector3 position;
    Vector3 euler;                  // world rotation in degrees
    Vector3 size = Vector3::one();  // box size; sphere/capsule: x = radius, y = height, z = direction
    // Goes on a separate parent object, so the collider picks the scale up through the hierarchy.
    // With {1, 3, 1} a sphere of radius 0.5 is expected to use the largest axis: 0.5 * 3 = 1.5,
    // which with the other sphere's 0.5 reaches 2.0 and so touches a centre at 1.95.
    Vector3 parentScale = Vector3::one();
};

ShapeSetup Sphere(Vector3 p, float r, Vector3 parentScale = Vector3::one()) {
    return {ShapeSetup::Sphere, p, {}, {r, 0, 0}, parentScale};
}
ShapeSetup Box(Vector3 p, Vector3 size, Vector3 euler = {}, Vector3 parentScale = Vector3::one()) {
    return {ShapeSetup::Box, p, euler, size, parentScale};
}
// The height counts both round ends: h = 2 with r = 0.5 puts the poles 1 from the centre. dir
// picks the local axis, 0 for x, 1 for y and 2 for z, and travels as a float in size.z until Build
// casts it back.
ShapeSetup Capsule(Vector3 p, float r, float h, int dir, Vector3 euler = {}, Vector3 parentScale = Vector3::one()) {
    return {ShapeSetup::Capsule, p, euler, {r, h, static_cast<float>(dir)}, parentScale};
}

struct OverlapCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    ShapeSetup a;
    ShapeSetup b;
    bool overlap;
    // Turning both shapes together leaves their gap unchanged, so the expected answer stays the
    // same while the faces and edges stop lining up with the world axes.
    Vector3 frameEuler = {};  // the whole pair turned by this rotation
};

class ShapeOverlapTest : public testing_support::TestWorld, public ::testing::WithParamInterface<OverlapCase> {
protected:
    // The physics settings are static, so values set by an earlier test would otherwise carry over
    // into this one.
    void SetUp() override { Physics::ResetSettings(); }

    // Position and rotation are set in world terms after the child has its parent, so the parent's
    // scale changes the shape's size but not where its centre lands. The frame is multiplied on
    // the left, which turns the finished pair about the world origin and not the shape about its
    // own axes.
    Collider* Build(const ShapeSetup& s, const std::string& name, const Quaternion& frame) {
        GameObject* parent = Make(name + "Parent");
        parent->transform()->SetLocalScale(s.parentScale);
        GameObject* go = Make(name);
        go->transform()->SetParent(parent->transform(), false);
        go->transform()->SetPosition(frame * s.position);
        go->transform()->SetRotation(frame * Quaternion::Euler(s.euler));
        switch (s.kind) {
            case ShapeSetup::Sphere: {
                auto* c = go->AddComponent<SphereCollider>();
                c->SetRadius(s.size.x);
                return c;
            }
            case ShapeSetup::Box: {
                auto* c = go->AddComponent<BoxCollider>();
                c->SetSize(s.size);
                return c;
            }
            case ShapeSetup::Capsule: {
                auto* c = go->AddComponent<CapsuleCollider>();
                c->SetRadius(s.size.x);
                c->SetHeight(s.size.y);
                c->SetDirection(static_cast<int>(s.size.z));
                return c;
            }
        }
        return nullptr;
    }
};

TEST_P(ShapeOverlapTest, ContactMatchesTheGeometry) {
    const OverlapCase& c = GetParam();
    const Quaternion frame = Quaternion::Euler(c.frameEuler);
    Collider* a = Build(c.a, "A", frame);
    Collider* b = Build(c.b, "B", frame);
    a->SetIsTrigger(true);
    Tick();
    EXPECT_EQ(engine().GetSystem<PhysicsSystem>().HasContact(*a, *b), c.overlap);
    // The shape test is symmetric.
    CollisionShape sa = a->WorldShape();
    CollisionShape sb = b->WorldShape();
    EXPECT_EQ(CollisionShape::Overlap(sb, sa), c.overlap);
    // A prefix test that picks the two ridge rows. They are there for the edge-by-edge axes, and
    // the row that is apart would pass for the wrong reason if the world bounds already separated
    // the boxes.
    if (std::string(c.name).rfind("CrossedRidges", 0) == 0) {
        EXPECT_TRUE(sa.bounds().Intersects(sb.bounds())) << "the bounds alone would separate them";
    }
}

// Half of it, 0.7071, is how far a unit box reaches once turned 45 degrees; a box of size 2
// reaches the whole 1.4142. It must stay above kOverlapCases, which reads it directly and through
// OffDiagonal, because objects at namespace scope are initialised in the order they are defined.
const float kRoot2 = std::sqrt(2.0f);

// One unit along the (1, 1, 0) diagonal, then `offset` across it toward (1, -1, 0).
Vector3 OffDiagonal(float offset) {
    // An offset of 0.69 gives about (1.195, 0.219, 0), which lies 0.69 from the diagonal line. The
    // tilted capsule's radius of 0.5 and the sphere's 0.2 meet up to 0.7, so 0.69 reaches and 0.71
    // misses.
    const float h = 0.5f * kRoot2;
    return {h + offset * h, h - offset * h, 0};
}

// Many rows come in twos, placed just on either side of contact, and exact touching counts as
// overlap. The edge rows show why bounds are not enough: a sphere of radius 0.5 at (1.4, 1.4) is
// 0.566 from the box edge at (1, 1) and misses, while at (1.3, 1.3) the distance is 0.424 and it
// hits. The crossed ridges each reach 1.4142, together 2.8284, so centres 2.82 apart touch and
// 2.83 do not.
const OverlapCase kOverlapCases[] = {
    {"SphereSphereTouching", Sphere({0, 0, 0}, 0.5f), Sphere({1.0f, 0, 0}, 0.5f), true},
    {"SphereSphereJustApart", Sphere({0, 0, 0}, 0.5f), Sphere({1.001f, 0, 0}, 0.5f), false},
    {"SphereUnderScaledParent", Sphere({0, 0, 0}, 0.5f, {2, 2, 2}), Sphere({1.45f, 0, 0}, 0.5f), true},
    {"SphereUsesLargestScaleAxis", Sphere({0, 0, 0}, 0.5f, {1, 3, 1}), Sphere({1.95f, 0, 0}, 0.5f), true},
    {"SphereUnscaledIsSmaller", Sphere({0, 0, 0}, 0.5f), Sphere({1.45f, 0, 0}, 0.5f), false},

    {"SphereBoxFaceTouching", Sphere({1.5f, 0, 0}, 0.5f), Box({0, 0, 0}, {2, 2, 2}), true},
    {"SphereBoxFaceApart", Sphere({1.501f, 0, 0}, 0.5f), Box({0, 0, 0}, {2, 2, 2}), false},
    {"SphereNearBoxEdge", Sphere({1.3f, 1.3f, 0}, 0.5f), Box({0, 0, 0}, {2, 2, 2}), true},
    {"SphereOffBoxEdgeInsideBounds", Sphere({1.4f, 1.4f, 0}, 0.5f), Box({0, 0, 0}, {2, 2, 2}), false},
    {"SphereAtRotatedBoxCorner", Sphere({1.5f, 0, 0}, 0.1f), Box({0, 0, 0}, {2, 2, 2}, {0, 45, 0}), true},
    {"SphereBeyondRotatedBoxCorner", Sphere({1.52f, 0, 0}, 0.1f), Box({0, 0, 0}, {2, 2, 2}, {0, 45, 0}), false},
    {"SphereInsideScaledBox", Sphere({2.9f, 0, 0}, 0.05f), Box({0, 0, 0}, {2, 2, 2}, {}, {3, 1, 1}), true},

    {"SphereCapsuleSideTouching", Sphere({1, 0.5f, 0}, 0.5f), Capsule({0, 0, 0}, 0.5f, 2, 1), true},
    {"SphereCapsuleSideApart", Sphere({1.01f, 0.5f, 0}, 0.5f), Capsule({0, 0, 0}, 0.5f, 2, 1), false},
    {"SphereOnCapsulePole", Sphere({0, 1.5f, 0}, 0.5f), Capsule({0, 0, 0}, 0.5f, 2, 1), true},
    {"SphereAboveCapsulePole", Sphere({0, 1.51f, 0}, 0.5f), Capsule({0, 0, 0}, 0.5f, 2, 1), false},
    {"SphereAtXCapsuleEnd", Sphere({2.5f, 0, 0}, 0.5f), Capsule({0, 0, 0}, 0.5f, 4, 0), true},
    {"SphereBesideXCapsule", Sphere({0, 1.01f, 0}, 0.5f), Capsule({0, 0, 0}, 0.5f, 4, 0), false},
    {"CapsuleHeightScalesAlongAxis", Sphere({0, 2.5f, 0}, 0.5f), Capsule({0, 0, 0}, 0.5f, 2, 1, {}, {1, 2, 1}),
     true},
    {"CapsuleRadiusScalesAcrossAxis", Sphere({1.9f, 0, 0}, 0.5f), Capsule({0, 0, 0}, 0.5f, 2, 1, {}, {3, 1, 1}),
     true},
    // Tilted toward +x: the axis runs along (1, 1, 0) / sqrt 2; the sphere sits off it.
    {"TiltedCapsuleReaches", Sphere(OffDiagonal(0.69f), 0.2f), Capsule({0, 0, 0}, 0.5f, 6, 1, {0, 0, -45}), true},
    {"TiltedCapsuleMisses", Sphere(OffDiagonal(0.71f), 0.2f), Capsule({0, 0, 0}, 0.5f, 6, 1, {0, 0, -45}), false},

    {"CapsulesSideBySideTouching", Capsule({0, 0, 0}, 0.5f, 2, 1), Capsule({1, 0, 0}, 0.5f, 2, 1), true},
    {"CapsulesSideBySideApart", Capsule({0, 0, 0}, 0.5f, 2, 1), Capsule({1.01f, 0, 0}, 0.5f, 2, 1), false},
    {"CrossedCapsulesTouching", Capsule({0, 0, 0}, 0.5f, 4, 0), Capsule({0, 1, 0}, 0.5f, 4, 2), true},
    {"CrossedCapsulesApart", Capsule({0, 0, 0}, 0.5f, 4, 0), Capsule({0, 1.01f, 0}, 0.5f, 4, 2), false},
    {"CapsuleEndsMeet", Capsule({0, 0, 0}, 0.5f, 2, 1), Capsule({0, 2, 0}, 0.5f, 2, 1), true},

    {"BoxesFaceTouching", Box({0, 0, 0}, {1, 1, 1}), Box({1, 0, 0}, {1, 1, 1}), true},
    {"BoxesFaceApart", Box({0, 0, 0}, {1, 1, 1}), Box({1.001f, 0, 0}, {1, 1, 1}), false},
    {"RotatedBoxCornerIntoFace", Box({0, 0, 0}, {1, 1, 1}), Box({0.5f + 0.5f * kRoot2 - 0.01f, 0, 0}, {1, 1, 1}, {0, 0, 45}),
     true},
    {"RotatedBoxCornerShortOfFace", Box({0, 0, 0}, {1, 1, 1}),
     Box({0.5f + 0.5f * kRoot2 + 0.01f, 0, 0}, {1, 1, 1}, {0, 0, 45}), false},
    // Only an edge-by-edge axis separates these two ridges; turned so that it
    // is no world axis either (the bounds overlap).
    {"CrossedRidgesApart", Box({0, 0, 0}, {2, 2, 2}, {0, 0, 45}), Box({2.83f, 0, 0}, {2, 2, 2}, {0, 45, 0}), false,
     {20, 30, 10}},
    {"CrossedRidgesTouching", Box({0, 0, 0}, {2, 2, 2}, {0, 0, 45}), Box({2.82f, 0, 0}, {2, 2, 2}, {0, 45, 0}), true,
     {20, 30, 10}},
    {"BoxUnderScaledParent", Box({0, 0, 0}, {1, 1, 1}, {}, {4, 1, 1}), Box({2.4f, 0, 0}, {1, 1, 1}), true},

    {"CapsuleBoxSideTouching", Capsule({1.5f, 0, 0}, 0.5f, 2, 1), Box({0, 0, 0}, {2, 2, 2}), true},
    {"CapsuleBoxSideApart", Capsule({1.51f, 0, 0}, 0.5f, 2, 1), Box({0, 0, 0}, {2, 2, 2}), false},
    {"CapsuleNearBoxEdge", Capsule({1.3f, 1.3f, 0}, 0.5f, 4, 2), Box({0, 0, 0}, {2, 2, 2}), true},
    {"CapsuleOffBoxEdgeInsideBounds", Capsule({1.4f, 1.4f, 0}, 0.5f, 4, 2), Box({0, 0, 0}, {2, 2, 2}), false},
    {"ThinCapsuleThroughBox", Capsule({0, 0, 0}, 0.1f, 10, 0), Box({0, 0, 0}, {1, 1, 1}), true},
    {"CapsuleAtRotatedBoxCorner", Capsule({1.5f, 0, 0}, 0.1f, 4, 1), Box({0, 0, 0}, {2, 2, 2}, {0, 45, 0}), true},
    {"CapsuleBeyondRotatedBoxCorner", Capsule({1.52f, 0, 0}, 0.1f, 4, 1), Box({0, 0, 0}, {2, 2, 2}, {0, 45, 0}),
     false},
    {"DiagonalCapsulePastBoxCorner", Capsule({1.6f, 1.6f, 0}, 0.2f, 6, 1, {0, 0, 45}), Box({0, 0, 0}, {2, 2, 2}),
     false},
};

INSTANTIATE_TEST_SUITE_P(Pairs, ShapeOverlapTest, ::testing::ValuesIn(kOverlapCases),
                         [](const ::testing::TestParamInfo<OverlapCase>& info) { return std::string(info.param.name); });

// Capsule against box is exact: compare with a densely sampled distance.
TEST(ShapeDistanceTest, CapsuleBoxAgreesWithSampledDistance) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-4.0f, 4.0f);
    std::uniform_real_distribution<float> extent(0.2f, 2.0f);
    std::uniform_real_distribution<float> angle(0.0f, 360.0f);
    for (int i = 0; i < 300; ++i) {
        CollisionShape box = CollisionShape::Box({coord(rng) * 0.2f, coord(rng) * 0.2f, coord(rng) * 0.2f},
                                                 Quaternion::Euler(angle(rng), angle(rng), angle(rng)),
                                                 {extent(rng), extent(rng), extent(rng)});
        Vector3 p0(coord(rng), coord(rng), coord(rng));
        Vector3 p1(coord(rng), coord(rng), coord(rng));
        constexpr int kSamples = 4000;
        float sampled = Mathf::Infinity;
        for (int s = 0; s <= kSamples; ++s) {
            Vector3 p = Vector3::LerpUnclamped(p0, p1, static_cast<float>(s) / kSamples);
            // Each sample lies on the segment, so the minimum can't fall below the true distance,
            // though it may lie a little above it. That is why the two checks below use different
            // margins.
            sampled = std::min(sampled, Vector3::Distance(p, box.ClosestPoint(p)));
        }
        // Sampling overestimates by at most a sample spacing (segments are under 14 long).
        float slack = 14.0f / kSamples + 1e-3f;
        // The slack is 0.0035 + 0.001 = 0.0045, which makes this radius smaller than the true
        // distance, so the capsule must miss. When the segment meets or nearly meets the box the
        // radius would be zero or negative, and the check is skipped.
        if (sampled > slack) {
            EXPECT_FALSE(CollisionShape::Overlap(CollisionShape::Capsule(p0, p1, sampled - slack), box)) << i;
        }
        // The sampled distance is at least the true one, so a capsule this thick must reach the
        // box; the extra 0.001 absorbs float rounding.
        EXPECT_TRUE(CollisionShape::Overlap(CollisionShape::Capsule(p0, p1, sampled + 1e-3f), box)) << i;
    }
}

class ShapeQueryTest : public testing_support::TestWorld {
protected:
    void SetUp() override { Physics::ResetSettings(); }
};

TEST_F(ShapeQueryTest, ClosestPointIsOnTheSurfaceOrThePointItself) {
    auto* sphere = Make("S")->AddComponent<SphereCollider>();
    sphere->SetRadius(1.0f);
    EXPECT_EQ(sphere->ClosestPoint({3, 0, 0}), Vector3(1, 0, 0));
    EXPECT_EQ(sphere->ClosestPoint({0.2f, 0.1f, 0}), Vector3(0.2f, 0.1f, 0));

    GameObject* boxGo = Make("B");
    boxGo->transform()->SetPosition({10, 0, 0});
    boxGo->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* box = boxGo->AddComponent<BoxCollider>();
    box->SetSize({4, 2, 2});  // rotated: 4 long along world z
    EXPECT_EQ(box->ClosestPoint({10, 0, 5}), Vector3(10, 0, 2));
    EXPECT_EQ(box->ClosestPoint({13, 0, 0}), Vector3(11, 0, 0));
    EXPECT_EQ(box->bounds().size(), Vector3(2, 2, 4));

    GameObject* capGo = Make("C");
    capGo->transform()->SetPosition({0, 0, 10});
    auto* capsule = capGo->AddComponent<CapsuleCollider>();
    // The radius stays at its default, expected to be 0.5. A height of 4 puts the top pole at y =
    // 2 and the straight part between -1.5 and 1.5, so a point at y = 1 projects onto the side and
    // not onto a cap.
    capsule->SetHeight(4.0f);
    EXPECT_EQ(capsule->ClosestPoint({0, 9, 10}), Vector3(0, 2, 10));
    EXPECT_EQ(capsule->ClosestPoint({3, 1, 10}), Vector3(0.5f, 1, 10));
}

// The colliders keep their default sizes, and the distances follow from them: the sphere's near
// side is at z = -0.5, 2.5 from the first ray's start, and the box spans z from 4.5 to 5.5.
TEST_F(ShapeQueryTest, RaysHitTheNearestSurfaceWithItsNormal) {
    auto* sphere = Make("S")->AddComponent<SphereCollider>();
    GameObject* boxGo = Make("B");
    boxGo->transform()->SetPosition({0, 0, 5});
    boxGo->transform()->SetRotation(Quaternion::Euler(0, 0, 30));
    boxGo->AddComponent<BoxCollider>();
    GameObject* capGo = Make("C");
    capGo->transform()->SetPosition({5, 0, 0});
    capGo->AddComponent<CapsuleCollider>();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, -3), Vector3::forward(), hit));
    EXPECT_EQ(hit.collider, sphere);
    EXPECT_FLOAT_EQ(hit.distance, 2.5f);
    EXPECT_EQ(hit.normal, Vector3::back());

    // Past the sphere: the box face (its z axis is unrotated).
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 10), Vector3::back(), hit));
    EXPECT_EQ(hit.collider, boxGo->GetComponent<BoxCollider>());
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    EXPECT_EQ(hit.normal, Vector3::forward());

    // Capsule side and cap.
    ASSERT_TRUE(Physics::Raycast(Vector3(8, 0.25f, 0), Vector3::left(), hit));
    EXPECT_FLOAT_EQ(hit.distance, 2.5f);
    EXPECT_EQ(hit.normal, Vector3::right());
    ASSERT_TRUE(Physics::Raycast(Vector3(5, 4, 0), Vector3::down(), hit));
    EXPECT_FLOAT_EQ(hit.distance, 3.0f);
    EXPECT_EQ(hit.normal, Vector3::up());

    // The first ray again, cut off at 2.4, stops short of the surface at 2.5.
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, -3), Vector3::forward(), hit, 2.4f));
    // From inside a collider: that collider is not hit, the next one is.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3::forward(), hit));
    EXPECT_EQ(hit.collider, boxGo->GetComponent<BoxCollider>());
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3::zero(), hit));
}

}  // namespace
}  // namespace engine
