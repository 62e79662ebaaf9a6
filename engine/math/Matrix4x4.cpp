/*
 * Builds, combines, inverts and takes apart 4x4 transforms. Indexed access passes a bounds check
 * and then a table of member pointers in storage order, while the heavier arithmetic names the
 * fields directly. TRS packs scale, rotation and translation into one matrix, and rotation() and
 * lossyScale() recover their parts from its first three columns. Builders count on a new matrix
 * being the identity and write just the entries that differ; those that need a cleared diagonal
 * start from zero().
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Storage order: index = row + column * 4.
constexpr float Matrix4x4::* kFields[16] = {
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30,
    &Matrix4x4::m01, &Matrix4x4::m11, &Matrix4x4::m21, &Matrix4x4::m31,
    &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33,
};

int CheckedIndex(int index) {
    if (index < 0 || index >= 16) throw std::out_of_range("Invalid matrix index!");
    return index;
}

// Row and column are checked separately because a combined index can hide a mistake: row 5, column
// 0 would give index 5, a valid element of the next column.
int CheckedRowColumn(int row, int column) {
    if (row < 0 || row >= 4 || column < 0 || column >= 4) throw std::out_of_range("Invalid matrix index!");
    return row + column * 4;
}

// The rotation matrix of a unit quaternion; inlined into TRS.
inline Matrix4x4 RotationOf(const Quaternion& q) {
    // Expects a unit quaternion, since nothing is normalised here. A quarter turn about z has zz =
    // 1 and wz = 1, so m00 is 0, m10 is 1 and m01 is -1, which sends x to y.
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    // Starting from the identity leaves the last row and column ready for an affine transform; TRS
    // overwrites just the translation.
    Matrix4x4 m;
    m.m00 = 1.0f - (yy + zz); m.m01 = xy - wz;          m.m02 = xz + wy;
    m.m10 = xy + wz;          m.m11 = 1.0f - (xx + zz); m.m12 = yz - wx;
    m.m20 = xz - wy;          m.m21 = yz + wx;          m.m22 = 1.0f - (xx + yy);
    return m;
}

Vector3 Column3(const Matrix4x4& m, int c) {
    Vector4 v = m.GetColumn(c);
    return {v.x, v.y, v.z};
}

// Covers the upper-left block alone, whose sign tells whether the axes are mirrored.
float Determinant3x3(const Matrix4x4& m) {
    return m.m00 * (m.m11 * m.m22 - m.m12 * m.m21) - m.m01 * (m.m10 * m.m22 - m.m12 * m.m20) +
           m.m02 * (m.m10 * m.m21 - m.m11 * m.m20);
}

}  // namespace

Matrix4x4::Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
    : m00(c0.x), m10(c0.y), m20(c0.z), m30(c0.w),
      m01(c1.x), m11(c1.y), m21(c1.z), m31(c1.w),
      m02(c2.x), m12(c2.y), m22(c2.z), m32(c2.w),
      m03(c3.x), m13(c3.y), m23(c3.z), m33(c3.w) {}

Matrix4x4 Matrix4x4::zero() {
    Matrix4x4 m;
    // The off-diagonal fields already default to zero, so clearing the diagonal is enough.
    m.m00 = m.m11 = m.m22 = m.m33 = 0.0f;
    return m;
}

// The member pointer selects the named field itself, so no pointer arithmetic runs from one member
// into the next.
float& Matrix4x4::operator()(int row, int column) { return this->*kFields[CheckedRowColumn(row, column)]; }
float Matrix4x4::operator()(int row, int column) const { return this->*kFields[CheckedRowColumn(row, column)]; }
float& Matrix4x4::operator[](int index) { return this->*kFields[CheckedIndex(index)]; }
float Matrix4x4::operator[](int index) const { return this->*kFields[CheckedIndex(index)]; }

// An index outside 0..3 throws std::out_of_range from the element access.
Vector4 Matrix4x4::GetColumn(int index) const {
    const Matrix4x4& m = *this;
    return {m(0, index), m(1, index), m(2, index), m(3, index)};
}

Vector4 Matrix4x4::GetRow(int index) const {
    const Matrix4x4& m = *this;
    return {m(index, 0), m(index, 1), m(index, 2), m(index, 3)};
}

// A bad index throws at the first assignment, before any element has changed.
void Matrix4x4::SetColumn(int index, const Vector4& c) {
    Matrix4x4& m = *this;
    m(0, index) = c.x;
    m(1, index) = c.y;
    m(2, index) = c.z;
    m(3, index) = c.w;
}

void Matrix4x4::SetRow(int index, const Vector4& r) {
    Matrix4x4& m = *this;
    m(index, 0) = r.x;
    m(index, 1) = r.y;
    m(index, 2) = r.z;
    m(index, 3) = r.w;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    float x = m00 * p.x + m01 * p.y + m02 * p.z + m03;
    float y = m10 * p.x + m11 * p.y + m12 * p.z + m13;
    float z = m20 * p.x + m21 * p.y + m22 * p.z + m23;
    float w = m30 * p.x + m31 * p.y + m32 * p.z + m33;
    // For an affine matrix w is 1 and the divide changes nothing. A point with w = 0 has no finite
    // image, and the division gives infinities or NaN.
    w = 1.0f / w;
    return {x * w, y * w, z * w};
}

Matrix4x4 Matrix4x4::inverse() const {
    // Laplace expansion by 2x2 minors of the top and bottom row pairs.
    float s0 = m00 * m11 - m10 * m01;
    // The s terms come from rows 0 and 1, the c terms from rows 2 and 3. Each s is paired with the
    // c of the two remaining columns, so the indices of a pair add up to 5.
    float s1 = m00 * m12 - m10 * m02;
    float s2 = m00 * m13 - m10 * m03;
    float s3 = m01 * m12 - m11 * m02;
    float s4 = m01 * m13 - m11 * m03;
    float s5 = m02 * m13 - m12 * m03;
    float c5 = m22 * m33 - m32 * m23;
    float c4 = m21 * m33 - m31 * m23;
    float c3 = m21 * m32 - m31 * m22;
    float c2 = m20 * m33 - m30 * m23;
    float c1 = m20 * m32 - m30 * m22;
    float c0 = m20 * m31 - m30 * m21;
    float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Only an exact zero counts as singular, so a nearly singular matrix is still inverted and may
    // give very large entries. The finite test also catches NaN, infinities and overflow in the
    // products.
    if (det == 0.0f || !std::isfinite(det)) return zero();
    float k = 1.0f / det;

    Matrix4x4 r;
    // Each entry is a cofactor from the transposed position times 1/det. For Scale(2, 4, 5), c5 is
    // 5 and det is 40, so m00 is 4 * 5 / 40 = 0.5.
    r.m00 = (m11 * c5 - m12 * c4 + m13 * c3) * k;
    r.m01 = (-m01 * c5 + m02 * c4 - m03 * c3) * k;
    r.m02 = (m31 * s5 - m32 * s4 + m33 * s3) * k;
    r.m03 = (-m21 * s5 + m22 * s4 - m23 * s3) * k;
    r.m10 = (-m10 * c5 + m12 * c2 - m13 * c1) * k;
    r.m11 = (m00 * c5 - m02 * c2 + m03 * c1) * k;
    r.m12 = (-m30 * s5 + m32 * s2 - m33 * s1) * k;
    r.m13 = (m20 * s5 - m22 * s2 + m23 * s1) * k;
    r.m20 = (m10 * c4 - m11 * c2 + m13 * c0) * k;
    r.m21 = (-m00 * c4 + m01 * c2 - m03 * c0) * k;
    r.m22 = (m30 * s4 - m31 * s2 + m33 * s0) * k;
    r.m23 = (-m20 * s4 + m21 * s2 - m23 * s0) * k;
    r.m30 = (-m10 * c3 + m11 * c1 - m12 * c0) * k;
    r.m31 = (m00 * c3 - m01 * c1 + m02 * c0) * k;
    r.m32 = (-m30 * s3 + m31 * s1 - m32 * s0) * k;
    r.m33 = (m20 * s3 - m21 * s1 + m22 * s0) * k;
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) t(r, c) = (*this)(c, r);
    return t;
}

// Uses the same minors and signs as inverse(). Keep the two in step, or they will disagree on
// which matrices are singular.
float Matrix4x4::determinant() const {
    float s0 = m00 * m11 - m10 * m01;
    float s1 = m00 * m12 - m10 * m02;
    float s2 = m00 * m13 - m10 * m03;
    float s3 = m01 * m12 - m11 * m02;
    float s4 = m01 * m13 - m11 * m03;
    float s5 = m02 * m13 - m12 * m03;
    float c5 = m22 * m33 - m32 * m23;
    float c4 = m21 * m33 - m31 * m23;
    float c3 = m21 * m32 - m31 * m22;
    float c2 = m20 * m33 - m30 * m23;
    float c1 = m20 * m32 - m30 * m22;
    float c0 = m20 * m31 - m30 * m21;
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

// Inherits the tolerance of the Vector4 comparison used by operator==.
bool Matrix4x4::isIdentity() const { return *this == identity(); }

// Finite values are checked first because a NaN dot product would compare false against the limit
// below and slip through.
bool Matrix4x4::ValidTRS() const {
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite((*this)[i])) return false;
    if (m30 != 0.0f || m31 != 0.0f || m32 != 0.0f || m33 != 1.0f) return false;
    Vector3 c[3] = {Column3(*this, 0), Column3(*this, 1), Column3(*this, 2)};
    for (int i = 0; i < 3; ++i) {
        for (int j = i + 1; j < 3; ++j) {
            // Scaling the limit by both lengths makes this a test of the angle, whatever the
            // scale: two columns of length 100 may have a dot product of up to 1. A zero column
            // passes, since its dot products and limit are both 0.
            float limit = 1e-4f * c[i].magnitude() * c[j].magnitude();
            if (Mathf::Abs(Vector3::Dot(c[i], c[j])) > limit) return false;
        }
    }
    return true;
}

// Reads only the z and y columns, so a mirrored x axis does not disturb the result. This matches
// lossyScale(), which puts the mirror sign on x.
Quaternion Matrix4x4::rotation() const { return Quaternion::LookRotation(Column3(*this, 2), Column3(*this, 1)); }

Vector3 Matrix4x4::lossyScale() const {
    Vector3 s(Column3(*this, 0).magnitude(), Column3(*this, 1).magnitude(), Column3(*this, 2).magnitude());
    // Lengths lose their sign, and the determinant reveals only an odd number of flips, not which
    // axis. Scale(1, -2, 3) therefore reads back as (-1, 2, 3), and two negative axes read back as
    // positive.
    if (Determinant3x3(*this) < 0.0f) s.x = -s.x;
    return s;
}

std::string Matrix4x4::ToString() const {
    std::string out;
    char buf[160];
    for (int r = 0; r < 4; ++r) {
        Vector4 row = GetRow(r);
        std::snprintf(buf, sizeof buf, "%.5f\t%.5f\t%.5f\t%.5f\n", row.x, row.y, row.z, row.w);
        out += buf;
    }
    return out;
}

// Scaling the columns of the rotation equals R * S, so a point is scaled, then rotated, then
// moved. With scale 2, a quarter turn about z and position (5, 0, 0), the point (1, 0, 0) becomes
// (2, 0, 0), (0, 2, 0) and finally (5, 2, 0).
Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& q, const Vector3& s) {
    Matrix4x4 m = RotationOf(q);
    m.m00 *= s.x; m.m10 *= s.x; m.m20 *= s.x;
    m.m01 *= s.y; m.m11 *= s.y; m.m21 *= s.y;
    m.m02 *= s.z; m.m12 *= s.z; m.m22 *= s.z;
    m.m03 = pos.x;
    m.m13 = pos.y;
    m.m23 = pos.z;
    return m;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
    Matrix4x4 m;
    m.m03 = v.x;
    m.m13 = v.y;
    m.m23 = v.z;
    return m;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) { return RotationOf(q); }

Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
    Matrix4x4 m;
    m.m00 = v.x;
    m.m11 = v.y;
    m.m22 = v.z;
    return m;
}

// fovDegrees is the full vertical angle; 90 gives f = 1. aspect must not be zero, and zNear and
// zFar must differ.
Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    float f = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 m = zero();
    m.m00 = f / aspect;
    m.m11 = f;
    // With zNear = 1 and zFar = 3 these two entries are -2 and -3. A point at z = -1 gets depth -1
    // / 1 = -1, and one at z = -3 gets 3 / 3 = 1.
    m.m22 = (zFar + zNear) / (zNear - zFar);
    m.m23 = 2.0f * zFar * zNear / (zNear - zFar);
    // Copies -z into w, which makes the later divide shrink distant points. m33 has to stay 0 for
    // this.
    m.m32 = -1.0f;
    return m;
}

// Maps the box linearly to [-1, 1] per axis and leaves w at 1. With left = 0 and right = 10, m00
// is 0.2 and m03 is -1, so x = 10 lands on 1. Opposite bounds must differ.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 m;
    m.m00 = 2.0f / (right - left);
    m.m11 = 2.0f / (top - bottom);
    m.m22 = -2.0f / (zFar - zNear);
    m.m03 = -(right + left) / (right - left);
    m.m13 = -(top + bottom) / (top - bottom);
    m.m23 = -(zFar + zNear) / (zFar - zNear);
    return m;
}

// up settles only the roll about the view direction; it need not be perpendicular to it.
Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    // Column by column, four rows at once: column c of the product is
    // ((a0 * b0c + a1 * b1c) + a2 * b2c) + a3 * b3c, each lane rounded as a single float sum would be.
    static_assert(sizeof(Matrix4x4) == 16 * sizeof(float));
    // GCC and Clang vector extension holding four floats, on which + and * work per lane.
    typedef float Column __attribute__((vector_size(16)));
    const auto* pa = reinterpret_cast<const unsigned char*>(&a);
    Column a0, a1, a2, a3;
    // memcpy is used because a matrix is only guaranteed float alignment, less than a vector may
    // require. Each copy takes one column, so the declaration order of the fields must not change.
    std::memcpy(&a0, pa, sizeof a0);
    std::memcpy(&a1, pa + sizeof a0, sizeof a1);
    std::memcpy(&a2, pa + 2 * sizeof a0, sizeof a2);
    std::memcpy(&a3, pa + 3 * sizeof a0, sizeof a3);
    const auto column = [&](float b0, float b1, float b2, float b3) { return a0 * b0 + a1 * b1 + a2 * b2 + a3 * b3; };
    const Column r[4] = {column(b.m00, b.m10, b.m20, b.m30), column(b.m01, b.m11, b.m21, b.m31),
                         column(b.m02, b.m12, b.m22, b.m32), column(b.m03, b.m13, b.m23, b.m33)};
    Matrix4x4 out;
    std::memcpy(&out, r, sizeof r);
    return out;
}

// No divide by w takes place. A vector with w = 0 skips the translation; one with w = 1 receives
// it.
Vector4 operator*(const Matrix4x4& m, const Vector4& v) {
    return {m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w,
            m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
            m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w,
            m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int c = 0; c < 4; ++c)
        if (a.GetColumn(c) != b.GetColumn(c)) return false;
    return true;
}

std::ostream& operator<<(std::ostream& os, const Matrix4x4& v) {
    char buf[192];
    for (int r = 0; r < 4; ++r) {
        Vector4 row = v.GetRow(r);
        // Nine significant digits are enough to restore a float exactly, unlike the five decimals
        // of ToString().
        std::snprintf(buf, sizeof buf, "%.9g\t%.9g\t%.9g\t%.9g\n", row.x, row.y, row.z, row.w);
        os << buf;
    }
    return os;
}

}  // namespace engine
