/*
 * Creates, converts, applies and interpolates rotations stored as quaternions. The static
 * functions do the work, and the modifying members assign their results back. Orientation from
 * directions goes through LookRotation, which passes three perpendicular axes to FromBasis, or
 * turns to FromToRotation when the up vector gives no side axis. Builders answer zero-length
 * directions with the identity. Angle and the interpolations treat q and -q as one rotation and
 * take the shorter way.
 */
#include "engine/math/Quaternion.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Neither this nor Added renormalises, so callers must do so where unit length matters.
Quaternion Scaled(const Quaternion& q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }

Quaternion Added(const Quaternion& a, const Quaternion& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }

// Expects a unit vector. The cross product with up() vanishes when d is nearly parallel to it; d
// cannot then also be parallel to right(), so the second product is usable.
Vector3 AnyOrthogonal(const Vector3& d) {
    Vector3 c = Vector3::Cross(d, Vector3::up());
    if (c.sqrMagnitude() < 1e-6f) c = Vector3::Cross(d, Vector3::right());
    return c.normalized();
}

// Quaternion of the rotation whose columns are the orthonormal axes x, y, z.
Quaternion FromBasis(const Vector3& x, const Vector3& y, const Vector3& z) {
    float m00 = x.x, m10 = x.y, m20 = x.z;
    float m01 = y.x, m11 = y.y, m21 = y.z;
    float m02 = z.x, m12 = z.y, m22 = z.z;
    // The trace equals 4w^2 - 1, so a positive one means |w| is above 0.5 and dividing by s = 4w
    // is well conditioned. Otherwise the largest diagonal entry selects the component to solve
    // for, again keeping the divisor away from zero. A half turn about x has diagonal (1, -1, -1),
    // which gives s = 4 and x = 1.
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

// Wraps degrees into [0, 360).
float WrapDegrees(float deg) {
    // Adding one turn is enough because the callers pass atan2 results, which lie within 180
    // degrees of zero.
    if (deg < 0.0f) deg += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, and this brings it back to 0.
    if (deg >= 360.0f) deg -= 360.0f;
    return deg;
}

}  // namespace

float& Quaternion::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
        default: throw std::out_of_range("Invalid Quaternion index!");
    }
}

float Quaternion::operator[](int index) const {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
        default: throw std::out_of_range("Invalid Quaternion index!");
    }
}

// Applies the matrix form of the rotation without building a matrix. q should have unit length,
// because nothing here corrects for it.
Vector3 operator*(const Quaternion& q, const Vector3& v) {
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
}

Vector3 Quaternion::eulerAngles() const {
    // The entries below are sines and cosines only for a unit quaternion.
    Quaternion q = normalized();
    float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);

    // R = Ry * Rx * Rz: m12 = -sin(x), (m10, m11) = cos(x) * (sin z, cos z), (m02, m22) = cos(x) * (sin y, cos y).
    float cosX = std::sqrt(m10 * m10 + m11 * m11);
    // cosX is not negative, so pitch stays within 90 degrees of level. atan2 also keeps its
    // precision near the poles, where asin would lose it.
    float ex = std::atan2(-m12, cosX);
    float ey;
    float ez;
    if (cosX > 5e-4f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Pitch of +-90 degrees: only y -+ z is defined, so put it all in y.
        ey = std::atan2(-m20, m00);
        // With z set to 0 the first matrix column is (cos y, 0, -sin y), which is where the y
        // angle above comes from.
        ez = 0.0f;
    }
    // Negative angles come back in their positive form, so a pitch of -30 is reported as 330.
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg), WrapDegrees(ez * Mathf::Rad2Deg)};
}

void Quaternion::SetEulerAngles(const Vector3& euler) { *this = Euler(euler); }

Quaternion Quaternion::normalized() const { return Normalize(*this); }

void Quaternion::Normalize() { *this = Normalize(*this); }

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = normalized();
    // Rounding can push w slightly past 1, where acos returns NaN.
    float cw = Mathf::Clamp(q.w, -1.0f, 1.0f);
    angle = 2.0f * std::acos(cw) * Mathf::Rad2Deg;
    float s = std::sqrt(1.0f - cw * cw);
    // s is the sine of half the angle. Near zero there is no meaningful axis, and the fallback
    // avoids dividing by almost nothing.
    if (s < 1e-6f) {
        axis = Vector3::right();
    } else {
        axis = Vector3(q.x / s, q.y / s, q.z / s);
    }
}

void Quaternion::SetLookRotation(const Vector3& view, const Vector3& up) { *this = LookRotation(view, up); }

void Quaternion::SetFromToRotation(const Vector3& fromDirection, const Vector3& toDirection) {
    *this = FromToRotation(fromDirection, toDirection);
}

std::string Quaternion::ToString() const {
    char buf[160];
    std::snprintf(buf, sizeof buf, "(%.5f, %.5f, %.5f, %.5f)", x, y, z, w);
    return buf;
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    // Normalising first keeps the axis length from affecting the result; a zero axis yields no
    // rotation.
    Vector3 n = axis.normalized();
    if (n == Vector3::zero()) return identity();
    float half = angle * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// z is applied first, then x, then y, the order eulerAngles() assumes when it reads the angles
// back. Euler(0, 90, 0) gives about (0, 0.707, 0, 0.707).
Quaternion Quaternion::Euler(float x, float y, float z) {
    float hx = x * Mathf::Deg2Rad * 0.5f;
    float hy = y * Mathf::Deg2Rad * 0.5f;
    float hz = z * Mathf::Deg2Rad * 0.5f;
    float sx = std::sin(hx), cx = std::cos(hx);
    float sy = std::sin(hy), cy = std::cos(hy);
    float sz = std::sin(hz), cz = std::cos(hz);
    // Expanded qy * qx * qz.
    return {cy * sx * cz + sy * cx * sz,
            sy * cx * cz - cy * sx * sz,
            cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    Vector3 zAxis = forward.normalized();
    if (zAxis == Vector3::zero()) return identity();
    // The operand order matters: up x forward gives the side axis, and forward x side gives the
    // true up, forming a right-handed basis. Swapping either would mirror it, and FromBasis
    // expects a pure rotation.
    Vector3 xAxis = Vector3::Cross(upwards.normalized(), zAxis);
    if (xAxis.sqrMagnitude() < 1e-10f) {
        // No usable up: take the shortest turn from +z.
        return FromToRotation(Vector3::forward(), zAxis);
    }
    // The cross product is as long as the sine of the angle between up and forward. It must be
    // normalised before yAxis is derived, so that yAxis comes out at unit length too.
    xAxis.Normalize();
    Vector3 yAxis = Vector3::Cross(zAxis, xAxis);
    return FromBasis(xAxis, yAxis, zAxis);
}

Quaternion Quaternion::FromToRotation(const Vector3& fromDirection, const Vector3& toDirection) {
    Vector3 f = fromDirection.normalized();
    Vector3 t = toDirection.normalized();
    if (f == Vector3::zero() || t == Vector3::zero()) return identity();
    float d = Vector3::Dot(f, t);
    if (d >= 1.0f - kEpsilon) return identity();
    // For opposite directions the cross product gives no axis, so any perpendicular one serves. w
    // = 0 makes it a half turn.
    if (d <= -1.0f + kEpsilon) {
        Vector3 axis = AnyOrthogonal(f);
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // The cross product has length sin(angle) and 1 + d is 1 + cos(angle); their ratio is the
    // tangent of the half angle, so normalising completes the job without trigonometry. From x to
    // y this gives (0, 0, 1, 1), which becomes a quarter turn about z.
    Vector3 c = Vector3::Cross(f, t);
    return Normalize(Quaternion(c.x, c.y, c.z, 1.0f + d));
}

// Dividing the conjugate by the squared length also inverts non-unit input: (0, 0, 0, 2) gives w =
// 2 / 4 = 0.5. A zero quaternion skips the division.
Quaternion Quaternion::Inverse(const Quaternion& q) {
    Quaternion conj(-q.x, -q.y, -q.z, q.w);
    float n = Dot(q, q);
    return n > 0.0f ? Scaled(conj, 1.0f / n) : conj;
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    float mag = std::sqrt(Dot(q, q));
    // Epsilon is the smallest positive float, so this holds only for a length of zero, including
    // one whose squares underflow.
    if (mag < Mathf::Epsilon) return identity();
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value limits the result to 0..180 degrees, and the minimum keeps rounding from
    // pushing acos out of its domain.
    float dot = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    // Snapping nearly equal rotations to exactly 0 is what lets RotateTowards test for zero before
    // it divides.
    return dot > 1.0f - kEpsilon ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float dot = Dot(a, b);
    Quaternion end = b;
    // b and -b are the same rotation, so flipping the sign takes the shorter arc. dot and end must
    // change together.
    if (dot < 0.0f) {
        dot = -dot;
        end = Scaled(b, -1.0f);
    }
    if (dot > 0.9995f) {
        // Nearly parallel: normalised lerp is accurate and avoids dividing by sin(~0).
        return Normalize(Added(Scaled(a, 1.0f - t), Scaled(end, t)));
    }
    // dot lies between 0 and 0.9995 here, so sinTheta is at least about 0.03. This path does not
    // renormalise and expects unit inputs.
    float theta = std::acos(dot);
    float sinTheta = std::sin(theta);
    float s0 = std::sin((1.0f - t) * theta) / sinTheta;
    float s1 = std::sin(t * theta) / sinTheta;
    return Added(Scaled(a, s0), Scaled(end, s1));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Follows the same arc as Slerp for unit inputs, but at an uneven speed, since the straight-line
// blend is normalised afterwards.
Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion end = Dot(a, b) < 0.0f ? Scaled(b, -1.0f) : b;
    return Normalize(Added(Scaled(a, 1.0f - t), Scaled(end, t)));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // The fraction is the allowed part of the whole angle: 30 of 90 degrees gives t = 1/3. Capping
    // it at 1 prevents overshoot, while a negative maxDegreesDelta turns away from the goal.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

std::ostream& operator<<(std::ostream& os, const Quaternion& v) {
    char buf[192];
    std::snprintf(buf, sizeof buf, "(%.9g, %.9g, %.9g, %.9g)", v.x, v.y, v.z, v.w);
    return os << buf;
}

}  // namespace engine
