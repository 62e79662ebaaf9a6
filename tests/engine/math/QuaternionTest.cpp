/*
 * Pins down the conventions of engine::Quaternion with GoogleTest cases: left-handed axes with y
 * up, angles in degrees, and products that apply the right operand first. The first tests fix
 * AngleAxis and the product against hand-worked values. Later ones use these two as the reference
 * for Euler angles, then use Euler to judge LookRotation, interpolation and stepping. Some checks
 * compare components through V4, where q and its negation differ, while others compare only the
 * rotation through SameRotation. Each test builds its own values, so the tests share no state and
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "MathTestUtil.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;
using mathtest::Near;
using mathtest::SameRotation;
using mathtest::V4;

namespace {

// One rotation by angle degrees about axis, with a vector before and after it. The axis need not
// be of unit length.
struct AxisCase {
    Vector3 axis;
    float angle;
    Vector3 input;
    Vector3 expected;
};

TEST(QuaternionTest, AngleAxisFollowsLeftHandedYUpConventions) {
    const std::vector<AxisCase> cases = {
        // Yaw: +z turns toward +x.
        {Vector3::up(), 90.0f, Vector3::forward(), Vector3::right()},
        {Vector3::up(), -90.0f, Vector3::forward(), Vector3::left()},
        {Vector3::up(), 90.0f, Vector3::right(), Vector3::back()},
        // Pitch: +z tips downward.
        {Vector3::right(), 90.0f, Vector3::forward(), Vector3::down()},
        {Vector3::right(), 30.0f, Vector3::forward(), Vector3(0.0f, -0.5f, std::sqrt(3.0f) / 2.0f)},
        {Vector3::right(), -90.0f, Vector3::forward(), Vector3::up()},
        // Roll: +x turns toward +y.
        {Vector3::forward(), 90.0f, Vector3::right(), Vector3::up()},
        {Vector3::forward(), 90.0f, Vector3::up(), Vector3::left()},
        // Non-unit axis is normalised.
        {Vector3(0.0f, 5.0f, 0.0f), 180.0f, Vector3(1.0f, 2.0f, 3.0f), Vector3(-1.0f, 2.0f, -3.0f)},
    };
    for (const AxisCase& c : cases) {
        // Every case runs through the same EXPECT line, so the trace is what tells a reader which
        // axis and angle failed.
        SCOPED_TRACE(mathtest::Str(c.axis) + " angle " + std::to_string(c.angle));
        EXPECT_TRUE(Near(Quaternion::AngleAxis(c.angle, c.axis) * c.input, c.expected, 1e-6f));
    }
}

TEST(QuaternionTest, AngleAxisComponentsAreHalfAngleSinCos) {
    // The axis has length 2 on purpose. The half angle is 30 degrees, so z = sin 30 = 0.5 and w =
    // cos 30 = sqrt(3)/2; an axis used without normalising would give z = 1.
    Quaternion q = Quaternion::AngleAxis(60.0f, Vector3(0.0f, 0.0f, 2.0f));
    EXPECT_FLOAT_EQ(q.x, 0.0f);
    EXPECT_FLOAT_EQ(q.y, 0.0f);
    EXPECT_FLOAT_EQ(q.z, 0.5f);
    EXPECT_FLOAT_EQ(q.w, std::sqrt(3.0f) / 2.0f);
    // A zero axis has no direction to turn about, so the result is the identity whatever the
    // angle.
    EXPECT_EQ(Quaternion::AngleAxis(45.0f, Vector3::zero()), Quaternion::identity());
}

TEST(QuaternionTest, ProductIsHamiltonAndAppliesRightOperandFirst) {
    // The components are only 0 and 1, which multiply and add exactly in float, so the checks
    // below can ask for a tolerance of zero.
    const Quaternion i(1, 0, 0, 0), j(0, 1, 0, 0), k(0, 0, 1, 0);
    EXPECT_TRUE(Near(V4(i * j), V4(k), 0.0f));
    EXPECT_TRUE(Near(V4(j * k), V4(i), 0.0f));
    EXPECT_TRUE(Near(V4(k * i), V4(j), 0.0f));
    // Swapping the operands flips the sign: i * j is k, but j * i is -k. Both are the same
    // rotation, so turning a vector could not tell them apart; only a comparison of components
    // can.
    EXPECT_TRUE(Near(V4(j * i), V4(Quaternion(0, 0, -1, 0)), 0.0f));
    EXPECT_TRUE(Near(V4(i * j * k), Vector4(0, 0, 0, -1), 0.0f));

    Quaternion yaw = Quaternion::AngleAxis(90.0f, Vector3::up());
    Quaternion pitch = Quaternion::AngleAxis(90.0f, Vector3::right());
    // pitch first: forward -> down, then yaw leaves down alone.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::forward(), Vector3::down(), 1e-6f));
    // yaw first: forward -> right, then pitch about x leaves right alone.
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::forward(), Vector3::right(), 1e-6f));
    // No component is zero and none equals another, so a mix-up of axes or signs cannot cancel
    // out. Rotating by the product must match applying pitch and then yaw as separate steps.
    Vector3 v(0.3f, -1.2f, 2.5f);
    EXPECT_TRUE(Near((yaw * pitch) * v, yaw * (pitch * v), 1e-5f));
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    // The list covers pitch close to 90 degrees, negative angles and angles beyond a full turn,
    // such as 400 and 725.
    const std::vector<Vector3> angles = {
        {90, 0, 90}, {30, 45, 60}, {-20, 200, 10}, {89, -135, -45}, {0, 0, 0}, {400, -30, 725}};
    for (const Vector3& e : angles) {
        SCOPED_TRACE(mathtest::Str(e));
        // The factor written last acts first, so reading right to left gives roll about z, pitch
        // about x, then yaw about y.
        Quaternion expected = Quaternion::AngleAxis(e.y, Vector3::up()) * Quaternion::AngleAxis(e.x, Vector3::right()) *
                              Quaternion::AngleAxis(e.z, Vector3::forward());
        Quaternion q = Quaternion::Euler(e);
        // Comparing components means Euler must agree with the product in sign too. Reducing 400
        // degrees to 40 in only one of the two would move that half angle from 200 to 20 and
        // negate the whole quaternion.
        EXPECT_TRUE(Near(V4(q), V4(expected), 1e-6f));
    }
    // Roll first: right -> up, then the pitch turns up -> forward.
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 90) * Vector3::right(), Vector3::forward(), 1e-6f));
    // Pitch before yaw: forward tips down 45 degrees, then turns toward +x.
    Vector3 d = Quaternion::Euler(45, 90, 0) * Vector3::forward();
    EXPECT_TRUE(Near(d, Vector3(std::sqrt(0.5f), -std::sqrt(0.5f), 0.0f), 1e-6f));
}

// Angles in degrees as (x, y, z): those given to Euler and those eulerAngles must report for the
// resulting rotation.
struct EulerReadback {
    Vector3 input;
    Vector3 expected;
};

TEST(QuaternionTest, EulerAnglesReadBackInZeroTo360) {
    // Whole turns drop out per component: 735 - 720 = 15, -695 + 720 = 25 and 1115 - 1080 = 35. At
    // a pitch of +90 only yaw minus roll matters, so {90, 30, 20} reads back with yaw 30 - 20 = 10
    // and roll 0. At -90 it is yaw plus roll, so 40 + 20 = 60.
    const std::vector<EulerReadback> cases = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, -45}, {0, 0, 315}},
        {{0, 370, 0}, {0, 10, 0}},
        {{735, -695, 1115}, {15, 25, 35}},
        {{-30, -60, -120}, {330, 300, 240}},
        {{0, 360, 0}, {0, 0, 0}},
        // Pitch beyond 90 reads back as the equivalent pitch below 90.
        {{100, 0, 0}, {80, 180, 180}},
        {{-100, 30, 0}, {280, 210, 180}},
        // Gimbal: pitch of exactly +-90 folds the roll into the yaw.
        {{90, 0, 0}, {90, 0, 0}},
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 40, 20}, {270, 60, 0}},
        {{270, 0, 0}, {270, 0, 0}},
    };
    for (const EulerReadback& c : cases) {
        SCOPED_TRACE(mathtest::Str(c.input));
        Quaternion q = Quaternion::Euler(c.input);
        Vector3 e = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            // The range is half-open, so a full turn must come back as 0. Adding 360 to a tiny
            // negative such as -1e-8 rounds to exactly 360 in float, and the upper bound catches
            // that.
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
            // An expected 0 may be read as 359.999, which is 0.001 degrees away on the circle but
            // almost 360 by subtraction, hence the angular gap.
            EXPECT_LE(mathtest::AngleGap(e[i], c.expected[i]), 2e-3f) << "component " << i << " = " << e[i];
        }
        // The angles may differ from the input, as {100, 0, 0} becomes {80, 180, 180}, yet feeding
        // them back into Euler must still give the same rotation.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 0.01f));
    }
}

TEST(QuaternionTest, SetEulerAnglesMatchesEuler) {
    Quaternion q;
    q.SetEulerAngles(Vector3(12, 34, 56));
    // One call takes a vector and the other three floats, so this also ties the two argument
    // orders together.
    EXPECT_EQ(q, Quaternion::Euler(12, 34, 56));
}

// A camera position around the look point, angles in degrees. Elevation is measured down from
// straight up: 0 is directly above the target and 90 is level with it.
struct CameraPose {
    float azimuth;
    float elevation;
    float radius;
};

// The orbit camera sits at L + (sin a * h, v, -cos a * h) with h = r sin e, v = r cos e and uses
// Euler(90 - e, -a, 0); that rotation's forward must point from the camera at L.
TEST(QuaternionTest, OrbitCameraEulerLooksAtTarget) {
    // The poses include both ends of the elevation range, 0 and 90, and azimuths outside a single
    // turn, -30 and 370.
    const std::vector<CameraPose> poses = {
        {0, 60, 15},   {90, 60, 15}, {180, 45, 12.5f}, {270, 30, 25}, {45, 10, 8},
        {-30, 80, 3},  {370, 60, 15}, {30, 0, 10},      {120, 90, 20}, {200, 89.5f, 5},
    };
    // A look point away from the origin makes the test fail if a direction is taken from the
    // camera position alone.
    const Vector3 lookPoint(3.0f, 1.0f, -7.0f);
    for (const CameraPose& p : poses) {
        SCOPED_TRACE("a=" + std::to_string(p.azimuth) + " e=" + std::to_string(p.elevation));
        float a = p.azimuth * Mathf::Deg2Rad;
        float e = p.elevation * Mathf::Deg2Rad;
        float h = p.radius * std::sin(e);
        float v = p.radius * std::cos(e);
        Vector3 camera = lookPoint + Vector3(std::sin(a) * h, v, -std::cos(a) * h);
        Vector3 expected = (lookPoint - camera).normalized();

        // With azimuth 90 the camera sits on the +x side, and a yaw of -90 turns +z toward -x,
        // back at the target. With elevation 60 the pitch is 90 - 60 = 30 degrees downward.
        Vector3 forward = Quaternion::Euler(90.0f - p.elevation, -p.azimuth, 0.0f) * Vector3::forward();
        EXPECT_TRUE(Near(forward, expected, 2e-6f));
        // An error in the direction grows with the distance travelled along it, so the tolerance
        // is scaled by the radius.
        EXPECT_TRUE(Near(camera + forward * p.radius, lookPoint, 2e-5f * p.radius));
    }
    // The defaults: 15 units away at elevation 60 is ~12.99 out and 7.5 up.
    float h = 15.0f * std::sin(60.0f * Mathf::Deg2Rad);
    float v = 15.0f * std::cos(60.0f * Mathf::Deg2Rad);
    EXPECT_NEAR(h, 12.990381f, 1e-5f);
    EXPECT_NEAR(v, 7.5f, 1e-5f);
}

TEST(QuaternionTest, LookRotationAgreesWithEuler) {
    const std::vector<Vector3> angles = {{0, 0, 0},    {30, 0, 0},    {-45, 90, 0},  {60, -120, 0}, {10, 200, 35},
                                         {-80, 45, -90}, {85, 300, 170}, {0, 180, 0}, {45, 45, 45}};
    for (const Vector3& e : angles) {
        SCOPED_TRACE(mathtest::Str(e));
        Quaternion q = Quaternion::Euler(e);
        // These two vectors are the rotation's own z and y axes, so rebuilding from them must
        // recover the roll as well.
        EXPECT_TRUE(SameRotation(Quaternion::LookRotation(q * Vector3::forward(), q * Vector3::up()), q, 0.01f));
        // Forward alone carries no roll. For {10, 200, 35} the 35 degrees would be lost, so the
        // one-argument form is compared only where the roll is zero.
        if (e.z == 0.0f) {
            EXPECT_TRUE(SameRotation(Quaternion::LookRotation(q * Vector3::forward()), q, 0.01f));
        }
    }
}

TEST(QuaternionTest, LookRotationBuildsItsAxesFromForwardAndUp) {
    Vector3 forward(2.0f, -1.0f, 3.0f);
    // Up is neither of unit length nor perpendicular to forward: their dot product is 0.4 - 1 +
    // 0.3 = -0.3. It can therefore serve only as a hint for the final y axis.
    Vector3 up(0.2f, 1.0f, 0.1f);
    Quaternion q = Quaternion::LookRotation(forward, up);
    Vector3 z = forward.normalized();
    // The operand order matters: up cross forward gives right in this basis, and the reverse would
    // give left.
    Vector3 x = Vector3::Cross(up, z).normalized();
    EXPECT_TRUE(Near(q * Vector3::forward(), z, 1e-6f));
    EXPECT_TRUE(Near(q * Vector3::right(), x, 1e-6f));
    // The y axis is rebuilt from the other two, which are perpendicular unit vectors, so it needs
    // no normalising and leans away from the given up.
    EXPECT_TRUE(Near(q * Vector3::up(), Vector3::Cross(z, x), 1e-6f));
}

TEST(QuaternionTest, LookRotationDegenerateInputs) {
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    // Forward parallel to up: still a unit rotation that looks the right way.
    const std::vector<Vector3> parallel = {Vector3::up(), Vector3::down(), Vector3(0.0f, 3.0f, 0.0f)};
    for (const Vector3& f : parallel) {
        SCOPED_TRACE(mathtest::Str(f));
        // When forward is parallel to up their cross product is zero and cannot supply the x axis.
        // The roll is therefore a free choice here, and only unit length and the forward direction
        // are checked.
        Quaternion q = Quaternion::LookRotation(f, Vector3::up());
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
        EXPECT_TRUE(Near(q * Vector3::forward(), f.normalized(), 1e-6f));
    }
    // With the default up the result is pinned completely: looking straight down is a pitch of 90,
    // straight up is -90 read back as 270, and both have zero yaw and roll.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::down()).eulerAngles(), Vector3(90, 0, 0), 1e-3f));
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up()).eulerAngles(), Vector3(270, 0, 0), 1e-3f));
    Quaternion q;
    q.SetLookRotation(Vector3::right());
    EXPECT_TRUE(SameRotation(q, Quaternion::Euler(0, 90, 0), 1e-3f));
}

TEST(QuaternionTest, FromToRotationMapsDirections) {
    // The last three pairs are exact opposites, where the cross product vanishes and the turning
    // axis has to be found another way. The third pair differs only in length, so its rotation is
    // the identity.
    const std::vector<std::pair<Vector3, Vector3>> cases = {
        {Vector3::forward(), Vector3::right()},
        {Vector3(1, 2, 3), Vector3(-2, 0.5f, 1)},
        {Vector3::up(), Vector3::up() * 4.0f},
        {Vector3::forward(), Vector3::back()},
        {Vector3::up(), Vector3::down()},
        {Vector3(1, 1, 0), Vector3(-1, -1, 0)},
    };
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(mathtest::Str(from) + " -> " + mathtest::Str(to));
        Quaternion q = Quaternion::FromToRotation(from, to);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        // A rotation keeps lengths, so both sides are normalised and only the directions are
        // compared.
        EXPECT_TRUE(Near(q * from.normalized(), to.normalized(), 2e-6f));
        // Mapping from onto to leaves a spin about to undetected. Requiring the rotation's angle
        // to equal the angle between the vectors rules that out, because only the shortest turn
        // meets it.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(from, to), 0.05f);
    }
    Quaternion q;
    q.SetFromToRotation(Vector3::forward(), Vector3::up());
    EXPECT_TRUE(SameRotation(q, Quaternion::Euler(-90, 0, 0), 1e-3f));
}

TEST(QuaternionTest, InverseUndoesRotation) {
    Quaternion q = Quaternion::Euler(25, -70, 140);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity(), 1e-3f));
    Vector3 v(1.5f, -2.0f, 0.25f);
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v, 1e-5f));
    // Non-unit input: still the multiplicative inverse.
    Quaternion s(2.0f * q.x, 2.0f * q.y, 2.0f * q.z, 2.0f * q.w);
    Quaternion p = s * Quaternion::Inverse(s);
    EXPECT_TRUE(Near(V4(p), Vector4(0, 0, 0, 1), 1e-6f));
}

TEST(QuaternionTest, AngleBetweenRotations) {
    struct Case {
        float angle;
        float expected;
    };
    // The angle is the shorter way round, so 270 degrees apart counts as 360 - 270 = 90. The 0.01
    // row lies within the tolerance of 0, so a result that small may be rounded away.
    const std::vector<Case> cases = {{0, 0}, {0.01f, 0}, {10, 10}, {90, 90}, {179, 179}, {180, 180}, {270, 90}};
    Quaternion base = Quaternion::Euler(10, 20, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        // Multiplying on the right makes the relative rotation exactly this AngleAxis, so the
        // expected angle does not depend on base.
        Quaternion q = base * Quaternion::AngleAxis(c.angle, Vector3(1, -2, 0.5f));
        EXPECT_NEAR(Quaternion::Angle(base, q), c.expected, 0.02f);
        EXPECT_NEAR(Quaternion::Angle(q, base), c.expected, 0.02f);
    }
    // Negating all four components leaves the rotation unchanged, so the angle is 0, although the
    // dot product of the two is about -1.
    Quaternion neg(-base.x, -base.y, -base.z, -base.w);
    EXPECT_EQ(Quaternion::Angle(base, neg), 0.0f);
    EXPECT_NE(base, neg);  // == compares the dot product without taking its absolute value
    EXPECT_EQ(base, base);
}

TEST(QuaternionTest, SlerpAndLerp) {
    Quaternion a = Quaternion::Euler(0, 10, 0);
    Quaternion b = Quaternion::Euler(0, 70, 0);
    // The inputs are 60 degrees of yaw apart, so t = 0.5 gives 10 + 30 = 40 and t = 0.25 gives 10
    // + 15 = 25. Slerp clamps t to [0, 1]; unclamped, t = 2 gives 10 + 120 = 130 and t = -0.5
    // gives 10 - 30 = -20.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 40, 0), 1e-3f));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 25, 0), 1e-3f));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b, 1e-3f));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1.0f), a, 1e-3f));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 130, 0), 1e-2f));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, -0.5f), Quaternion::Euler(0, -20, 0), 1e-2f));

    // The short way round even when the inputs are on opposite hemispheres.
    Quaternion c = Quaternion::Euler(0, 350, 0);
    // Half angles of 5 and 175 degrees give a dot product of cos 170, which is negative. Without
    // that sign the checks below would not exercise the short-way handling: from 10 down to 350 is
    // 20 degrees, so the midpoint is 0, not 180.
    ASSERT_LT(Quaternion::Dot(a, c), 0.0f);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, c, 0.5f), Quaternion::Euler(0, 0, 0), 1e-3f));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, c, 0.25f), Quaternion::Euler(0, 5, 0), 1e-3f));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, c, 0.5f), Quaternion::Euler(0, 0, 0), 1e-3f));

    // A plain blend of components is shorter than a unit: here its squared length would be 0.49 +
    // 0.09 + 0.42 * cos 30, about 0.944. The check of 1 shows that Lerp normalises.
    Quaternion l = Quaternion::Lerp(a, b, 0.3f);
    EXPECT_NEAR(Quaternion::Dot(l, l), 1.0f, 1e-6f);
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 5.0f), b, 1e-3f));
    // Nearly equal inputs do not blow up.
    Quaternion d = Quaternion::Euler(0, 10.001f, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, d, 0.5f), Quaternion::Euler(0, 10.0005f, 0), 1e-3f));
}

TEST(QuaternionTest, RotateTowardsStepsWithoutOvershoot) {
    const Quaternion from = Quaternion::Euler(20, 0, 0);
    const Quaternion to = Quaternion::Euler(-30, 135, 10);
    const float step = 7.0f;
    const float total = Quaternion::Angle(from, to);
    // Guards the test itself: with more than ten steps to go, the loop covers many full steps as
    // well as the short last one.
    ASSERT_GT(total, 10 * step);

    Quaternion current = from;
    float remaining = total;
    int steps = 0;
    // The count limit ends the loop if the target is never reached, so that a failure shows up in
    // the step count instead of as a hang.
    while (current != to && steps < 1000) {
        Quaternion next = Quaternion::RotateTowards(current, to, step);
        float moved = Quaternion::Angle(current, next);
        float left = Quaternion::Angle(next, to);
        // A full step must use up exactly step degrees of what remains. Once no more than a step
        // is left, the move must land on the target, so the remaining angle has to be exactly 0.
        if (remaining > step) {
            EXPECT_NEAR(moved, step, 0.02f);
            EXPECT_NEAR(left, remaining - step, 0.02f);
        } else {
            EXPECT_NEAR(moved, remaining, 0.02f);
            EXPECT_EQ(left, 0.0f);
        }
        EXPECT_LE(left, remaining + 1e-3f);
        current = next;
        remaining = left;
        ++steps;
    }
    // The final partial step counts as one: a total of 100 degrees, for example, would take
    // ceil(100 / 7) = 15 steps.
    EXPECT_EQ(steps, static_cast<int>(std::ceil(total / step)));
    EXPECT_EQ(Quaternion::RotateTowards(to, to, step), to);

    // A large step lands on the target at once, a zero step stays put.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 1000.0f), to, 1e-3f));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 0.0f), from, 1e-3f));
}

TEST(QuaternionTest, ToAngleAxisRoundTrip) {
    const std::vector<std::pair<float, Vector3>> cases = {
        {30, Vector3::up()}, {135, Vector3(1, 2, -2).normalized()}, {300, Vector3::right()}, {180, Vector3::forward()}};
    for (const auto& [angle, axis] : cases) {
        SCOPED_TRACE(angle);
        float outAngle = 0.0f;
        Vector3 outAxis;
        Quaternion::AngleAxis(angle, axis).ToAngleAxis(outAngle, outAxis);
        EXPECT_NEAR(outAngle, angle, 1e-3f);
        EXPECT_TRUE(Near(outAxis, axis, 1e-5f));
    }
    // Starting at -1 proves that ToAngleAxis writes the 0. The identity has no axis of its own, so
    // the x axis is the agreed answer.
    float angle = -1.0f;
    Vector3 axis;
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, Vector3::right());
}

TEST(QuaternionTest, NormalizeAndDefaults) {
    // The length is 5, so the components become 3/5 and 4/5.
    Quaternion q(0.0f, 3.0f, 0.0f, 4.0f);
    q.Normalize();
    EXPECT_FLOAT_EQ(q.y, 0.6f);
    EXPECT_FLOAT_EQ(q.w, 0.8f);
    // A zero quaternion has no length to divide by, and normalising it yields the identity.
    EXPECT_EQ(Quaternion::Normalize(Quaternion(0, 0, 0, 0)), Quaternion::identity());
    EXPECT_EQ(Quaternion(), Quaternion::identity());
    EXPECT_EQ(Quaternion::identity().ToString(), "(0.00000, 0.00000, 0.00000, 1.00000)");
    EXPECT_THROW((void)q[4], std::out_of_range);
}

}  // namespace
