/*
 * Checks matrix storage, building from and splitting into position, rotation and scale, inversion,
 * products, projections and LookAt. Expected results are mostly worked out by another route, such
 * as quaternion and vector math, so a matrix error cannot hide on both sides of a comparison.
 * Several tests loop over the same poses. Tolerances widen where large translations lose float
 * precision, while products must also match the scalar sum bit for bit.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include "MathTestUtil.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

using engine::Mathf;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;
using mathtest::Near;
using mathtest::SameRotation;

namespace {

// euler holds degrees and is turned into a quaternion by each test that uses it.
struct Pose {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// The list is built on the first call and then shared. It goes from the identity to uneven scales
// and a far translation, so order and precision errors both show.
const std::vector<Pose>& Poses() {
    static const std::vector<Pose> poses = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{1, 2, 3}, {30, 45, 60}, {2, 2, 2}},
        {{-5, 0.5f, 12}, {-80, 190, 5}, {0.5f, 3, 1.25f}},
        {{100, -40, 7}, {10, -20, 170}, {1, 1, 4}},
    };
    return poses;
}

::testing::AssertionResult MatrixNear(const Matrix4x4& a, const Matrix4x4& b, float tol) {
    // The flat index runs down the columns, so a reported element 4 is row 0, column 1.
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(a[i] - b[i]) > tol)
            return ::testing::AssertionFailure() << "element " << i << ": " << a[i] << " vs " << b[i] << "\n"
                                                 << a.ToString() << "vs\n" << b.ToString();
    }
    return ::testing::AssertionSuccess();
}

TEST(Matrix4x4Test, StorageIsColumnMajorWithRowColumnFields) {
    Matrix4x4 m = Matrix4x4::zero();
    // Each value spells its own place: 23 is row 2, column 3. A swap of rows and columns is then
    // visible in the number.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m(r, c) = static_cast<float>(10 * r + c);
    EXPECT_EQ(m.m00, 0.0f);
    EXPECT_EQ(m.m01, 1.0f);
    EXPECT_EQ(m.m10, 10.0f);
    EXPECT_EQ(m.m23, 23.0f);
    EXPECT_EQ(m.m32, 32.0f);
    // The flat index is row + 4 * column, so row 2, column 3 is 2 + 12 = 14.
    EXPECT_EQ(m[1], 10.0f);   // row 1, column 0
    EXPECT_EQ(m[4], 1.0f);    // row 0, column 1
    EXPECT_EQ(m[14], 23.0f);  // row 2, column 3
    EXPECT_TRUE(Near(m.GetColumn(2), Vector4(2, 12, 22, 32), 0.0f));
    EXPECT_TRUE(Near(m.GetRow(3), Vector4(30, 31, 32, 33), 0.0f));
    m.SetColumn(1, Vector4(-1, -2, -3, -4));
    EXPECT_EQ(m.m21, -3.0f);
    // Overwrites the -1 that SetColumn just put in m01, which the check for 6 below relies on.
    m.SetRow(0, Vector4(5, 6, 7, 8));
    EXPECT_EQ(m.m03, 8.0f);
    EXPECT_EQ(m.m01, 6.0f);
    EXPECT_TRUE(Near(m.transpose().GetRow(3), m.GetColumn(3), 0.0f));
    // Row 4, column 0 would be flat index 4, a valid element, so the row has to be checked by
    // itself and not just the combined index.
    EXPECT_THROW((void)m(4, 0), std::out_of_range);
    EXPECT_THROW((void)m[16], std::out_of_range);

    Matrix4x4 t = Matrix4x4::Translate(Vector3(7, 8, 9));
    EXPECT_TRUE(Near(t.GetColumn(3), Vector4(7, 8, 9, 1), 0.0f));
    // A default matrix is the identity, not zero; later tests change single fields of one and
    // depend on this.
    EXPECT_TRUE(Matrix4x4().isIdentity());
    EXPECT_TRUE(MatrixNear(Matrix4x4(), Matrix4x4::identity(), 0.0f));
}

TEST(Matrix4x4Test, TRSScalesThenRotatesThenTranslates) {
    const Vector3 p(0.5f, -1.0f, 2.0f);
    for (const Pose& pose : Poses()) {
        SCOPED_TRACE(mathtest::Str(pose.euler));
        Quaternion q = Quaternion::Euler(pose.euler);
        Matrix4x4 m = Matrix4x4::TRS(pose.position, q, pose.scale);
        // Computed without any matrix: scale first, then rotate, then move.
        Vector3 expected = pose.position + q * Vector3::Scale(pose.scale, p);
        // Rounding error grows with the size of the numbers, so the pose at x = 100 gets roughly a
        // hundred times the tolerance of the one at the origin.
        float tol = 1e-5f * (1.0f + pose.position.magnitude());
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected, tol));
        EXPECT_TRUE(Near(m.MultiplyPoint(p), expected, tol));
        // Directions ignore the translation, so the fixed tolerance is enough here.
        EXPECT_TRUE(Near(m.MultiplyVector(p), q * Vector3::Scale(pose.scale, p), 1e-5f));
        Vector4 h = m * Vector4(p.x, p.y, p.z, 1.0f);
        EXPECT_TRUE(Near(Vector3(h), expected, tol));
        EXPECT_FLOAT_EQ(h.w, 1.0f);
        // Products apply from right to left, so Scale stands last to act first.
        EXPECT_TRUE(MatrixNear(m, Matrix4x4::Translate(pose.position) * Matrix4x4::Rotate(q) * Matrix4x4::Scale(pose.scale),
                               1e-5f));
        Matrix4x4 set;
        set.SetTRS(pose.position, q, pose.scale);
        EXPECT_TRUE(MatrixNear(set, m, 0.0f));
    }
}

TEST(Matrix4x4Test, InverseRoundTrip) {
    const Vector3 p(3.0f, -2.0f, 1.0f);
    for (const Pose& pose : Poses()) {
        SCOPED_TRACE(mathtest::Str(pose.euler));
        Matrix4x4 m = Matrix4x4::TRS(pose.position, Quaternion::Euler(pose.euler), pose.scale);
        Matrix4x4 inv = m.inverse();
        EXPECT_TRUE(MatrixNear(inv * m, Matrix4x4::identity(), 1e-5f));
        EXPECT_TRUE(MatrixNear(m * inv, Matrix4x4::identity(), 1e-4f));
        EXPECT_TRUE(Near(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-4f));
        EXPECT_TRUE(MatrixNear(Matrix4x4::Inverse(inv), m, 1e-4f * (1.0f + pose.position.magnitude())));
        // A rotation has determinant 1, leaving the product of the scales, such as 0.5 * 3 * 1.25
        // = 1.875.
        EXPECT_NEAR(m.determinant(), pose.scale.x * pose.scale.y * pose.scale.z, 1e-4f);
        EXPECT_NEAR(inv.determinant() * m.determinant(), 1.0f, 1e-4f);
    }
    // A general (projective) matrix too.
    Matrix4x4 proj = Matrix4x4::Perspective(60.0f, 1.5f, 0.3f, 100.0f);
    EXPECT_TRUE(MatrixNear(proj.inverse() * proj, Matrix4x4::identity(), 1e-5f));
    // Singular matrices invert to zero.
    EXPECT_TRUE(MatrixNear(Matrix4x4::Scale(Vector3(1, 0, 1)).inverse(), Matrix4x4::zero(), 0.0f));
    EXPECT_EQ(Matrix4x4::zero().determinant(), 0.0f);
}

TEST(Matrix4x4Test, ProductComposesTransforms) {
    Matrix4x4 a = Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(10, 20, 30), Vector3(1, 2, 1));
    Matrix4x4 b = Matrix4x4::TRS(Vector3(-3, 0, 5), Quaternion::Euler(-40, 5, 90), Vector3(0.5f, 0.5f, 2));
    const Vector3 p(1, -1, 2);
    // The right-hand matrix acts on the point first.
    EXPECT_TRUE(Near((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p)), 1e-4f));
    EXPECT_TRUE(MatrixNear(a * Matrix4x4::identity(), a, 0.0f));
    // Transposing a product reverses the order of its factors.
    EXPECT_TRUE(MatrixNear((a * b).transpose(), b.transpose() * a.transpose(), 1e-5f));
}

// Saved games replay bit for bit: every element of a product is the float sum
// a(r,0)*b(0,c) + a(r,1)*b(1,c) + a(r,2)*b(2,c) + a(r,3)*b(3,c), added left to right.
TEST(Matrix4x4Test, ProductRoundsEveryElementAsTheScalarSum) {
    const float inf = std::numeric_limits<float>::infinity();
    const float tiny = std::numeric_limits<float>::denorm_min();
    std::vector<Matrix4x4> ms;
    for (const Pose& p : Poses()) ms.push_back(Matrix4x4::TRS(p.position, Quaternion::Euler(p.euler), p.scale));
    Matrix4x4 odd;
    // Mixes infinities, negative zeros, a denormal and very large and small values. Adding in
    // another order or fusing a multiply with an add can change the last bits of such sums.
    const float values[16] = {-0.0f, 1e-30f, tiny, 3.0f, inf, -2.5f, 1e30f, 0.1f,
                              7.0f, -0.0f, 0.3f, -inf, 1.0f / 3.0f, 2e-38f, -1e-7f, 5.0f};
    for (int i = 0; i < 16; ++i) odd[i] = values[i];
    ms.push_back(odd);
    ms.push_back(Matrix4x4::Perspective(60, 1.5f, 0.3f, 1000));
    // Comparing bits separates -0.0 from 0.0, which == treats as equal.
    auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    for (const Matrix4x4& a : ms) {
        for (const Matrix4x4& b : ms) {
            const Matrix4x4 r = a * b;
            for (int row = 0; row < 4; ++row) {
                for (int col = 0; col < 4; ++col) {
                    // C++ groups + from left to right, which gives exactly the order that the
                    // product must follow.
                    const float want = a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col) +
                                       a(row, 3) * b(3, col);
                    // Infinity times zero gives NaN, and NaN bit patterns may differ, so any NaN
                    // matches any other.
                    EXPECT_TRUE(bits(r(row, col)) == bits(want) || (std::isnan(want) && std::isnan(r(row, col))))
                        << "row " << row << " column " << col << ": " << r(row, col) << " vs " << want;
                }
            }
        }
    }
}

TEST(Matrix4x4Test, DecomposesTRS) {
    for (const Pose& pose : Poses()) {
        SCOPED_TRACE(mathtest::Str(pose.euler));
        Quaternion q = Quaternion::Euler(pose.euler);
        Matrix4x4 m = Matrix4x4::TRS(pose.position, q, pose.scale);
        EXPECT_TRUE(m.ValidTRS());
        EXPECT_TRUE(Near(m.GetPosition(), pose.position, 0.0f));
        // Compares rotations, not Euler angles, since different angles can describe the same
        // rotation.
        EXPECT_TRUE(SameRotation(m.rotation(), q, 0.01f));
        EXPECT_TRUE(Near(m.lossyScale(), pose.scale, 1e-5f));
    }
    Matrix4x4 mirrored = Matrix4x4::TRS(Vector3::zero(), Quaternion::identity(), Vector3(-2, 1, 1));
    // Column lengths alone would give 2; the negative sign must be recovered from the mirroring.
    EXPECT_TRUE(Near(mirrored.lossyScale(), Vector3(-2, 1, 1), 1e-6f));

    Matrix4x4 shear;
    // Tilts column 1 towards column 0, so the axes are no longer at right angles and no position,
    // rotation and scale can produce the matrix.
    shear.m01 = 0.5f;
    EXPECT_FALSE(shear.ValidTRS());
    Matrix4x4 projective;
    // Changes the bottom row, which must be 0, 0, 0, 1 in a transform without projection.
    projective.m32 = -1.0f;
    EXPECT_FALSE(projective.ValidTRS());
    EXPECT_FALSE(Matrix4x4::Perspective(60, 1, 1, 10).ValidTRS());
}

// fov is the full vertical angle in degrees, aspect is width over height, and both planes are
// positive distances.
struct Frustum {
    float fov;
    float aspect;
    float zNear;
    float zFar;
};

TEST(Matrix4x4Test, PerspectiveMapsNearAndFarPlanes) {
    const std::vector<Frustum> frusta = {{60, 16.0f / 9.0f, 0.3f, 1000}, {90, 1, 1, 10}, {30, 0.5f, 0.01f, 50}};
    for (const Frustum& f : frusta) {
        SCOPED_TRACE(f.fov);
        Matrix4x4 m = Matrix4x4::Perspective(f.fov, f.aspect, f.zNear, f.zFar);
        float halfHeight = std::tan(f.fov * 0.5f * Mathf::Deg2Rad);
        // View space looks down -z.
        Vector3 nearPoint(0.2f * f.zNear, -0.1f * f.zNear, -f.zNear);
        // After the divide by w, depth runs from -1 at the near plane to 1 at the far plane.
        EXPECT_NEAR(m.MultiplyPoint(nearPoint).z, -1.0f, 1e-4f);
        EXPECT_NEAR(m.MultiplyPoint(Vector3(0, 0, -f.zFar)).z, 1.0f, 1e-4f);
        Vector4 clip = m * Vector4(0, 0, -f.zNear, 1);
        // w is the distance in front of the camera, so the divide shrinks things that are farther
        // away.
        EXPECT_NEAR(clip.w, f.zNear, 1e-6f);
        // Frustum edges land on the clip-space borders.
        Vector3 topRight(f.aspect * halfHeight * 5.0f, halfHeight * 5.0f, -5.0f);
        // At distance 5 the half height is 5 * tan(fov / 2), and the width is that times the
        // aspect. This corner must reach 1 on both axes, and 5 lies between the planes of all
        // three rows.
        Vector3 ndc = m.MultiplyPoint(topRight);
        EXPECT_NEAR(ndc.x, 1.0f, 1e-4f);
        EXPECT_NEAR(ndc.y, 1.0f, 1e-4f);
        // Points in front of the camera have positive w.
        EXPECT_GT((m * Vector4(0, 0, -2.0f * f.zNear, 1)).w, 0.0f);
    }
}

TEST(Matrix4x4Test, OrthoMapsBoxToUnitCube) {
    // Near and far are given as distances, so the matching points below have negative z.
    Matrix4x4 m = Matrix4x4::Ortho(-4, 6, -2, 3, 0.5f, 20);
    EXPECT_TRUE(Near(m.MultiplyPoint(Vector3(-4, -2, -0.5f)), Vector3(-1, -1, -1), 1e-5f));
    EXPECT_TRUE(Near(m.MultiplyPoint(Vector3(6, 3, -20)), Vector3(1, 1, 1), 1e-5f));
    // The centre of the box: (-4 + 6) / 2 = 1, (-2 + 3) / 2 = 0.5 and -(0.5 + 20) / 2 = -10.25.
    EXPECT_TRUE(Near(m.MultiplyPoint(Vector3(1, 0.5f, -10.25f)), Vector3(0, 0, 0), 1e-5f));
}

TEST(Matrix4x4Test, LookAtPlacesAndOrients) {
    const Vector3 from(1, 5, -3), to(4, 1, 9);
    Matrix4x4 m = Matrix4x4::LookAt(from, to, Vector3::up());
    EXPECT_TRUE(Near(m.GetPosition(), from, 0.0f));
    // The local +z axis points at the target, the opposite of the view space used by Perspective,
    // which looks along -z.
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::forward()), (to - from).normalized(), 1e-6f));
    EXPECT_NEAR(m.MultiplyVector(Vector3::right()).y, 0.0f, 1e-6f);  // no roll
    // The level right axis would also fit an upside-down result, so up must point upwards.
    EXPECT_GT(m.MultiplyVector(Vector3::up()).y, 0.0f);
    EXPECT_TRUE(m.ValidTRS());
    // The offset (3, -4, 12) has length 13, so going 13 along local z must end on the target; this
    // also shows that the matrix adds no scale.
    EXPECT_TRUE(Near(m.MultiplyPoint(Vector3(0, 0, Vector3::Distance(from, to))), to, 1e-4f));
}

}  // namespace
