/*
 * Fixes the numeric behaviour of the engine's float and integer vectors: tolerant equality, the
 * length below which normalising gives zero, stepping toward a target, angles, interpolation and
 * conversions. Most expected values are small hand-worked numbers, while the stepping tests run a
 * loop and check a rule on each pass. Vector == is approximate, so tests that need an exact result
 * compare single components or use Near with a tolerance of zero. Vector3 gets the fullest
 * treatment, with Vector2 and Vector4 checked where they share the behaviour. The tests share no
 * state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "MathTestUtil.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"
#include "engine/math/Vector4.h"

using engine::Mathf;
using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;
using engine::Vector3Int;
using engine::Vector4;
using mathtest::Near;

namespace {

TEST(Vector3Test, EqualityIsApproximate) {
    // The pairs bracket the limit on squared distance: 4.8e-11 still counts as equal and 4e-10
    // does not. With such a tolerance equality is not transitive, so a chain of equal neighbours
    // can end in unequal vectors.
    const Vector3 p(1.0f, -2.0f, 3.0f);
    EXPECT_EQ(p, p + Vector3(5e-6f, 0.0f, 0.0f));       // squared distance 2.5e-11
    EXPECT_EQ(p, p + Vector3(4e-6f, 4e-6f, 4e-6f));     // 4.8e-11
    EXPECT_NE(p, p + Vector3(2e-5f, 0.0f, 0.0f));       // 4e-10
    EXPECT_NE(p, p + Vector3(0.0f, 0.0f, -1e-4f));
    EXPECT_EQ(Vector2(1, 1), Vector2(1.000005f, 1));
    EXPECT_NE(Vector2(1, 1), Vector2(1.00002f, 1));
    EXPECT_NE(Vector4(0, 0, 0, 1), Vector4(0, 0, 0, 1.00002f));
}

TEST(Vector3Test, NormalizeUsesMagnitudeThreshold) {
    struct Case {
        Vector3 in;
        Vector3 out;
    };
    // The limit on length lies between 5e-6 and 2e-5: the longer vector becomes a full unit, the
    // shorter one becomes zero rather than a blown-up rounding error.
    const std::vector<Case> cases = {
        {{3, 4, 0}, {0.6f, 0.8f, 0}},
        {{0, 0, -7}, {0, 0, -1}},
        {{2e-5f, 0, 0}, {1, 0, 0}},
        {{5e-6f, 0, 0}, {0, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(mathtest::Str(c.in));
        // The const method, the static function and the in-place version must agree, including on
        // the zero result.
        EXPECT_TRUE(Near(c.in.normalized(), c.out, 1e-6f));
        EXPECT_TRUE(Near(Vector3::Normalize(c.in), c.out, 1e-6f));
        Vector3 v = c.in;
        v.Normalize();
        EXPECT_TRUE(Near(v, c.out, 1e-6f));
    }
    EXPECT_TRUE(Near(Vector2(0, -3).normalized(), Vector2(0, -1), 1e-6f));
    EXPECT_TRUE(Near(Vector2(5e-6f, 0).normalized(), Vector2(0, 0), 0.0f));
    EXPECT_TRUE(Near(Vector4(0, 0, 0, 2).normalized(), Vector4(0, 0, 0, 1), 1e-6f));
}

TEST(Vector3Test, CrossFollowsLeftHandedBasis) {
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
    // Worked by component: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6 and 1*5 - 2*4 = -3.
    EXPECT_EQ(Vector3::Cross(Vector3(1, 2, 3), Vector3(4, 5, 6)), Vector3(-3, 6, -3));
    EXPECT_FLOAT_EQ(Vector3::Dot(Vector3(1, 2, 3), Vector3(4, -5, 6)), 12.0f);
}

TEST(Vector3Test, MoveTowardsStepsExactlyAndStopsAtTarget) {
    const Vector3 start(1, 2, 3);
    const Vector3 target(4, 6, 3);  // 5 away
    Vector3 p = start;
    const float step = 1.5f;
    std::vector<float> distances;
    // 5 units at 1.5 per step take three full steps and a last one of 0.5. The limit of 10 stops
    // the loop if the target is not reached.
    while (p != target && distances.size() < 10) {
        Vector3 next = Vector3::MoveTowards(p, target, step);
        distances.push_back(Vector3::Distance(p, next));
        EXPECT_LE(Vector3::Distance(next, target), Vector3::Distance(p, target));
        // The cross product of the path so far and the whole path is zero only while the point
        // stays on the straight line.
        EXPECT_TRUE(Near(Vector3::Cross(next - start, target - start), Vector3::zero(), 1e-5f));  // on the line
        p = next;
    }
    ASSERT_EQ(distances.size(), 4u);
    EXPECT_NEAR(distances[0], 1.5f, 1e-6f);
    EXPECT_NEAR(distances[1], 1.5f, 1e-6f);
    EXPECT_NEAR(distances[2], 1.5f, 1e-6f);
    EXPECT_NEAR(distances[3], 0.5f, 1e-5f);
    // Exactly the target, not a rounded neighbour.
    Vector3 last = Vector3::MoveTowards(Vector3(4, 5.5f, 3), target, 0.5f);
    // The fields are compared one by one because vector == would also accept a point a few
    // millionths away.
    EXPECT_EQ(last.x, 4.0f);
    EXPECT_EQ(last.y, 6.0f);
    EXPECT_EQ(last.z, 3.0f);
    // Also when stepping d / |d| * maxDelta would round differently.
    const Vector3 c(0.1f, 0.0f, 0.3f), t(0.8f, 0.05f, -0.2f);
    // The step equals the distance exactly, which is the boundary case: it must count as reaching
    // the target.
    Vector3 reached = Vector3::MoveTowards(c, t, Vector3::Distance(c, t));
    EXPECT_EQ(reached.x, t.x);
    EXPECT_EQ(reached.y, t.y);
    EXPECT_EQ(reached.z, t.z);
    EXPECT_TRUE(Near(Vector3::MoveTowards(target, target, 0.0f), target, 0.0f));
    // A negative step moves away.
    EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::zero(), Vector3(0, 0, 10), -2.0f), Vector3(0, 0, -2), 1e-6f));
    // The target is 5 away, so a step of 2 covers 2/5 of (3, 4), which is (1.2, 1.6).
    EXPECT_TRUE(Near(Vector2::MoveTowards(Vector2(0, 0), Vector2(3, 4), 2.0f), Vector2(1.2f, 1.6f), 1e-6f));
    EXPECT_TRUE(Near(Vector2::MoveTowards(Vector2(0, 0), Vector2(3, 4), 5.0f), Vector2(3, 4), 0.0f));
}

TEST(Vector3Test, RotateTowardsTurnsAndScales) {
    Vector3 current(2, 0, 0);
    const Vector3 target(0, 0, 5);
    // 90 degrees at 30 per step and a length from 2 to 5 at 1 per step both need three steps, so
    // direction and length arrive together.
    const float maxRad = 30.0f * Mathf::Deg2Rad;
    int steps = 0;
    while (current != target && steps < 20) {
        Vector3 next = Vector3::RotateTowards(current, target, maxRad, 1.0f);
        float turned = Vector3::Angle(current, next);
        float before = Vector3::Angle(current, target);
        // The turn is limited by what is left, so the last step may be shorter than 30 degrees.
        // The length moves independently, following the scalar MoveTowards.
        EXPECT_NEAR(turned, Mathf::Min(30.0f, before), 0.01f);
        EXPECT_NEAR(next.magnitude(), Mathf::MoveTowards(current.magnitude(), 5.0f, 1.0f), 1e-5f);
        EXPECT_NEAR(next.y, 0.0f, 1e-6f);  // stays in the plane of the two vectors
        current = next;
        ++steps;
    }
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(current, target);
    // Opposite directions still turn, by the allowed amount.
    Vector3 turned = Vector3::RotateTowards(Vector3::forward(), Vector3::back(), 90.0f * Mathf::Deg2Rad, 0.0f);
    EXPECT_NEAR(Vector3::Angle(turned, Vector3::forward()), 90.0f, 0.01f);
    EXPECT_NEAR(turned.magnitude(), 1.0f, 1e-6f);
    // A negative step turns away, at most to the opposite direction.
    Vector3 away = Vector3::RotateTowards(Vector3::forward(), Vector3::right(), -30.0f * Mathf::Deg2Rad, 0.0f);
    EXPECT_NEAR(Vector3::Angle(away, Vector3::right()), 120.0f, 0.01f);
    EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::forward(), Vector3::right(), -4.0f, 0.0f), Vector3::left(), 1e-6f));
    // A zero vector just moves toward the target.
    EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::zero(), Vector3(0, 3, 0), 1.0f, 1.0f), Vector3(0, 1, 0), 1e-6f));
}

TEST(Vector3Test, AnglesInDegrees) {
    struct Case {
        Vector3 from;
        Vector3 to;
        float angle;
        // The sign is taken about the up axis and matches yaw: turning from +z toward +x is
        // positive.
        float signedAboutUp;
    };
    // For exact opposites the sign is ambiguous, and the result is fixed at +180. A zero vector
    // has no direction and reports 0.
    const std::vector<Case> cases = {
        {Vector3::forward(), Vector3::right(), 90.0f, 90.0f},
        {Vector3::forward(), Vector3::left(), 90.0f, -90.0f},
        {Vector3::forward(), Vector3::back(), 180.0f, 180.0f},
        {Vector3(1, 0, 1), Vector3(0, 0, 3), 45.0f, -45.0f},
        {Vector3(2, 2, 2), Vector3(1, 1, 1), 0.0f, 0.0f},
        {Vector3::zero(), Vector3::up(), 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(mathtest::Str(c.from) + " " + mathtest::Str(c.to));
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 0.02f);
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::up()), c.signedAboutUp, 0.02f);
    }
    EXPECT_NEAR(Vector2::Angle(Vector2(1, 0), Vector2(0, -2)), 90.0f, 1e-4f);
    // In two dimensions a turn from +x toward +y is positive.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2(1, 0), Vector2(0, 2)), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2(1, 0), Vector2(0, -2)), -90.0f, 1e-4f);
}

TEST(Vector3Test, ProjectionsReflectionAndClamp) {
    const Vector3 v(3, 4, 5);
    // The axis need not be of unit length: the dot product 8 over the squared length 4 scales (0,
    // 2, 0) to (0, 4, 0). A zero axis would divide by zero, so its result is zero.
    EXPECT_TRUE(Near(Vector3::Project(v, Vector3(0, 2, 0)), Vector3(0, 4, 0), 1e-6f));
    EXPECT_TRUE(Near(Vector3::Project(v, Vector3::zero()), Vector3::zero(), 0.0f));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, Vector3(0, 3, 0)), Vector3(3, 0, 5), 1e-6f));
    EXPECT_TRUE(Near(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up()), Vector3(1, 1, 0), 1e-6f));
    EXPECT_TRUE(Near(Vector2::Reflect(Vector2(2, -3), Vector2(0, 1)), Vector2(2, 3), 1e-6f));
    // A length of 10 limited to 5 halves the vector. The next line, already below the limit, must
    // come back unchanged to the last bit.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0, 6, 8), 5.0f), Vector3(0, 3, 4), 1e-6f));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0, 0.6f, 0.8f), 5.0f), Vector3(0, 0.6f, 0.8f), 0.0f));
    EXPECT_TRUE(Near(Vector2::ClampMagnitude(Vector2(30, 40), 10.0f), Vector2(6, 8), 1e-5f));
}

TEST(Vector3Test, LerpAndSlerp) {
    const Vector3 a(0, 0, 0), b(10, -10, 4);
    EXPECT_TRUE(Near(Vector3::Lerp(a, b, 0.25f), Vector3(2.5f, -2.5f, 1), 1e-6f));
    EXPECT_TRUE(Near(Vector3::Lerp(a, b, 1.5f), b, 0.0f));
    EXPECT_TRUE(Near(Vector3::Lerp(a, b, -1.0f), a, 0.0f));
    EXPECT_TRUE(Near(Vector3::LerpUnclamped(a, b, 1.5f), Vector3(15, -15, 6), 1e-5f));

    // Direction turns on the sphere, length is interpolated.
    Vector3 mid = Vector3::Slerp(Vector3(2, 0, 0), Vector3(0, 0, 4), 0.5f);
    EXPECT_NEAR(mid.magnitude(), 3.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(mid, Vector3::right()), 45.0f, 0.01f);
    EXPECT_NEAR(mid.y, 0.0f, 1e-6f);
    // Halfway between opposites lies at a right angle to both, but which right angle is open, so
    // only the dot product and the length (1 + 3) / 2 = 2 are checked.
    Vector3 opposite = Vector3::Slerp(Vector3::forward(), Vector3::back() * 3.0f, 0.5f);
    EXPECT_NEAR(opposite.magnitude(), 2.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(opposite, Vector3::forward()), 0.0f, 1e-5f);
    // Clamped, t = 2 stops at up; unclamped it continues another 90 degrees to left.
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::right(), Vector3::up(), 2.0f), Vector3::up(), 1e-6f));
    EXPECT_TRUE(Near(Vector3::SlerpUnclamped(Vector3::right(), Vector3::up(), 2.0f), Vector3::left(), 1e-6f));
}

TEST(Vector3Test, SmoothDampReachesTargetWithoutOvershoot) {
    Vector3 current(0, 0, 0);
    const Vector3 target(10, 0, -5);
    Vector3 velocity;
    float lastDistance = Vector3::Distance(current, target);
    for (int i = 0; i < 300; ++i) {
        // SmoothDamp reads and updates velocity, so the same variable must be passed on each
        // frame. 300 frames of 1/60 s make 5 seconds, long compared with the smoothing time of
        // 0.3.
        current = Vector3::SmoothDamp(current, target, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        float d = Vector3::Distance(current, target);
        ASSERT_LE(d, lastDistance + 1e-6f) << "frame " << i;
        // The motion starts at the origin, so target is also the direction of travel. The dot
        // product would turn negative once the point had gone past.
        ASSERT_GE(Vector3::Dot(target - current, target), -1e-4f) << "passed the target at frame " << i;
        lastDistance = d;
    }
    EXPECT_LT(lastDistance, 1e-3f);

    // A step that would pass the target stops on it, with the velocity cleared.
    Vector3 fast(0, 100, 0);
    EXPECT_TRUE(Near(Vector3::SmoothDamp(Vector3::zero(), Vector3::up(), fast, 0.3f, Mathf::Infinity, 0.1f),
                     Vector3::up(), 0.0f));
    EXPECT_TRUE(Near(fast, Vector3::zero(), 0.0f));
    Vector2 fast2(-100, 0);
    EXPECT_TRUE(Near(Vector2::SmoothDamp(Vector2(1, 0), Vector2(0, 0), fast2, 0.3f, Mathf::Infinity, 0.1f),
                     Vector2(0, 0), 0.0f));
    // maxSpeed bounds the distance covered per step.
    Vector3 p, vel;
    Vector3 next = Vector3::SmoothDamp(p, Vector3(100, 0, 0), vel, 1.0f, 2.0f, 0.1f);
    // A maximum speed of 2 over 0.1 s allows at most 0.2 units.
    EXPECT_LE(next.x, 0.2f + 1e-5f);
    // Along one axis the vector versions agree with the scalar one.
    Vector2 v2vel(0.5f, 0.0f);
    float scalarVel = 0.5f;
    for (int i = 0; i < 5; ++i) {
        // The position is set afresh on each pass, but both velocities carry over, so any
        // difference between the two versions would build up across the five calls.
        Vector2 v2 = Vector2::SmoothDamp(Vector2(i * 0.1f, 0), Vector2(1, 0), v2vel, 0.4f, Mathf::Infinity, 0.05f);
        float s = Mathf::SmoothDamp(i * 0.1f, 1.0f, scalarVel, 0.4f, Mathf::Infinity, 0.05f);
        EXPECT_NEAR(v2.x, s, 1e-6f);
        EXPECT_NEAR(v2vel.x, scalarVel, 1e-5f);
        EXPECT_EQ(v2.y, 0.0f);
    }
}

TEST(Vector3Test, OrthoNormalizeBuildsOrthonormalBasis) {
    // The order of arguments sets the priority: n keeps its direction, t loses its part along n,
    // so (1, 1, 0) becomes (1, 0, 0), and b loses its parts along both and becomes (0, 0, 1).
    Vector3 n(0, 3, 0), t(1, 1, 0), b(1, 1, 1);
    Vector3::OrthoNormalize(n, t, b);
    EXPECT_TRUE(Near(n, Vector3::up(), 1e-6f));
    EXPECT_TRUE(Near(t, Vector3::right(), 1e-6f));
    EXPECT_TRUE(Near(b, Vector3::forward(), 1e-6f));
    // Degenerate tangent still gives a perpendicular unit vector.
    Vector3 n2(0, 0, 2), t2(0, 0, 5);
    Vector3::OrthoNormalize(n2, t2);
    EXPECT_NEAR(t2.magnitude(), 1.0f, 1e-6f);
    EXPECT_NEAR(Vector3::Dot(n2, t2), 0.0f, 1e-6f);
}

TEST(Vector3Test, ComponentHelpersAndOperators) {
    const Vector3 a(1, -2, 3), b(-4, 5, 0.5f);
    EXPECT_TRUE(Near(Vector3::Min(a, b), Vector3(-4, -2, 0.5f), 0.0f));
    EXPECT_TRUE(Near(Vector3::Max(a, b), Vector3(1, 5, 3), 0.0f));
    EXPECT_TRUE(Near(Vector3::Scale(a, b), Vector3(-4, -10, 1.5f), 0.0f));
    Vector3 c = a;
    c.Scale(b);
    EXPECT_TRUE(Near(c, Vector3(-4, -10, 1.5f), 0.0f));
    // Traced through: a + b = (-3, 3, 3.5), minus ones (-4, 2, 2.5), doubled (-8, 4, 5), and
    // divided by 4 (-2, 1, 1.25).
    c = a;
    c += b;
    c -= Vector3(1, 1, 1);
    c *= 2.0f;
    c /= 4.0f;
    EXPECT_TRUE(Near(c, Vector3(-2, 1, 1.25f), 1e-6f));
    EXPECT_TRUE(Near(-a, Vector3(-1, 2, -3), 0.0f));
    EXPECT_TRUE(Near(2.0f * a, a * 2.0f, 0.0f));
    // Indexing must return a reference into the vector, so that writing c[1] changes c.y.
    c[1] = 9.0f;
    EXPECT_EQ(c.y, 9.0f);
    EXPECT_EQ(c[2], c.z);
    // An index outside the components throws instead of reading neighbouring memory; the void cast
    // only discards the unused value.
    EXPECT_THROW((void)c[3], std::out_of_range);
    EXPECT_THROW((void)Vector2()[-1], std::out_of_range);
    EXPECT_FLOAT_EQ(Vector3(2, 3, 6).magnitude(), 7.0f);
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(3, 4, 7)), 7.0f);
    EXPECT_TRUE(std::isinf(Vector3::positiveInfinity().x) && Vector3::negativeInfinity().z < 0.0f);
}

TEST(Vector3Test, ToStringUsesTwoDecimals) {
    EXPECT_EQ(Vector3(1.0f, 2.5f, -3.14159f).ToString(), "(1.00, 2.50, -3.14)");
    EXPECT_EQ(Vector2(0.004f, 10.0f).ToString(), "(0.00, 10.00)");
    EXPECT_EQ(Vector4(1, 2, 3, 4).ToString(), "(1.00, 2.00, 3.00, 4.00)");
    EXPECT_EQ(Vector2Int(-3, 7).ToString(), "(-3, 7)");
    EXPECT_EQ(Vector3Int(1, 2, 3).ToString(), "(1, 2, 3)");
}

TEST(Vector3Test, ConversionsBetweenVectorTypes) {
    // Copy-initialisation compiles only if the conversion is implicit. Going up fills the missing
    // components with 0, and going down drops the extra ones.
    Vector3 fromV2 = Vector2(1, 2);
    EXPECT_TRUE(Near(fromV2, Vector3(1, 2, 0), 0.0f));
    Vector2 fromV3 = Vector3(1, 2, 3);
    EXPECT_TRUE(Near(fromV3, Vector2(1, 2), 0.0f));
    Vector4 fromV3to4 = Vector3(1, 2, 3);
    EXPECT_TRUE(Near(fromV3to4, Vector4(1, 2, 3, 0), 0.0f));
    Vector3 fromV4 = Vector4(1, 2, 3, 4);
    EXPECT_TRUE(Near(fromV4, Vector3(1, 2, 3), 0.0f));
    EXPECT_TRUE(Near(Vector2(Vector2Int(-4, 9)), Vector2(-4, 9), 0.0f));
    EXPECT_TRUE(Near(Vector3(Vector3Int(-4, 9, 2)), Vector3(-4, 9, 2), 0.0f));
    // Functions of one dimension accept the other.
    EXPECT_FLOAT_EQ(Vector3::Dot(Vector2(1, 2), Vector3(3, 4, 5)), 11.0f);
}

TEST(VectorIntTest, RoundingFactoriesFromFloatVectors) {
    struct Case {
        float in;
        int floor;
        int ceil;
        int round;
    };
    // Halves round to the even neighbour: 2.5 gives 2 but 3.5 gives 4, and -2.5 gives -2. Floor
    // and ceil go toward negative and positive infinity, so -1.2 gives -2 and -1.
    const std::vector<Case> cases = {
        {1.2f, 1, 2, 1}, {-1.2f, -2, -1, -1}, {2.5f, 2, 3, 2}, {3.5f, 3, 4, 4},
        {-2.5f, -3, -2, -2}, {-0.5f, -1, 0, 0}, {7.0f, 7, 7, 7}, {0.5f, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // The floor of -x is minus the ceiling of x, so the negated component tests the other sign
        // with the same table: for 1.2 the result is (1, -2).
        EXPECT_EQ(Vector2Int::FloorToInt(Vector2(c.in, -c.in)), Vector2Int(c.floor, -c.ceil));
        EXPECT_EQ(Vector2Int::CeilToInt(Vector2(c.in, 0)), Vector2Int(c.ceil, 0));
        EXPECT_EQ(Vector2Int::RoundToInt(Vector2(c.in, -c.in)), Vector2Int(c.round, -c.round));
        EXPECT_EQ(Vector3Int::FloorToInt(Vector3(0, c.in, 0)), Vector3Int(0, c.floor, 0));
        EXPECT_EQ(Vector3Int::CeilToInt(Vector3(0, 0, c.in)), Vector3Int(0, 0, c.ceil));
        EXPECT_EQ(Vector3Int::RoundToInt(Vector3(c.in, c.in, c.in)), Vector3Int(c.round, c.round, c.round));
    }
}

TEST(VectorIntTest, ArithmeticDistanceAndClamp) {
    Vector2Int a(3, -4);
    EXPECT_EQ(a + Vector2Int(1, 1), Vector2Int(4, -3));
    EXPECT_EQ(a - Vector2Int(1, 1), Vector2Int(2, -5));
    EXPECT_EQ(a * 2, Vector2Int(6, -8));
    EXPECT_EQ(a / 2, Vector2Int(1, -2));
    EXPECT_EQ(a * Vector2Int(2, 3), Vector2Int(6, -12));
    EXPECT_EQ(-a, Vector2Int(-3, 4));
    EXPECT_NE(a, Vector2Int(3, 4));
    EXPECT_EQ(a.sqrMagnitude(), 25);
    EXPECT_FLOAT_EQ(a.magnitude(), 5.0f);
    EXPECT_FLOAT_EQ(Vector2Int::Distance(Vector2Int(1, 1), Vector2Int(4, 5)), 5.0f);
    // Each component is clamped separately: -5 rises to 0 and 50 drops to 10.
    EXPECT_EQ(Vector2Int::Clamp(Vector2Int(-5, 50), Vector2Int(0, 0), Vector2Int(10, 10)), Vector2Int(0, 10));
    Vector2Int c(-5, 5);
    c.Clamp(Vector2Int(-1, -1), Vector2Int(1, 1));
    EXPECT_EQ(c, Vector2Int(-1, 1));

    Vector3Int b(1, 2, 2);
    EXPECT_EQ(b.sqrMagnitude(), 9);
    EXPECT_FLOAT_EQ(b.magnitude(), 3.0f);
    EXPECT_EQ(b * 3 - Vector3Int::one(), Vector3Int(2, 5, 5));
    EXPECT_EQ(Vector3Int::Min(b, Vector3Int(0, 5, 2)), Vector3Int(0, 2, 2));
    EXPECT_EQ(Vector3Int::Max(b, Vector3Int(0, 5, 2)), Vector3Int(1, 5, 2));
    EXPECT_FLOAT_EQ(Vector3Int::Distance(Vector3Int::zero(), Vector3Int(2, 3, 6)), 7.0f);
    EXPECT_EQ(Vector3Int::Clamp(Vector3Int(-9, 0, 9), Vector3Int(-1, -1, -1), Vector3Int(1, 1, 1)),
              Vector3Int(-1, 0, 1));
    EXPECT_THROW((void)b[3], std::out_of_range);

    // The duplicate cell is dropped, while the same numbers in another order stay a separate key,
    // which needs hash and equality to agree on component order.
    std::unordered_set<Vector3Int> cells = {Vector3Int(1, 2, 3), Vector3Int(3, 2, 1), Vector3Int(1, 2, 3)};
    EXPECT_EQ(cells.size(), 2u);
    std::unordered_set<Vector2Int> cells2 = {Vector2Int(1, 2), Vector2Int(2, 1)};
    EXPECT_EQ(cells2.count(Vector2Int(2, 1)), 1u);
}

}  // namespace
