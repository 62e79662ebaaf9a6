/*
 * Implements the 3D vector's lengths, angles, projections, interpolation and orthonormal bases.
 * The rotating functions split a vector into direction and length, treat each separately, and
 * build the turn from the start direction plus a perpendicular supplied by PerpendicularToward.
 * Degenerate input, such as zero or parallel vectors, is caught before a division or replaced by a
 * fallback axis. SmoothDamp keeps its state in the caller's currentVelocity.
 */
#include "engine/math/Vector3.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3Int.h"

namespace engine {

namespace {

// Some unit vector orthogonal to the unit vector d.
Vector3 AnyOrthogonal(const Vector3& d) {
    Vector3 c = Vector3::Cross(d, Vector3::up());
    // The cross product vanishes when d is nearly parallel to up; right is then almost
    // perpendicular to d, so the second product has a length near 1.
    if (c.sqrMagnitude() < 1e-6f) c = Vector3::Cross(d, Vector3::right());
    return c.normalized();
}

// Unit vector in the plane of the unit vectors from and to, orthogonal to from, on to's side.
Vector3 PerpendicularToward(const Vector3& from, const Vector3& to, float dot) {
    // Removes the part of to that lies along from: (1, 0, 0) and (0.6, 0.8, 0) with dot 0.6 leave
    // (0, 0.8, 0), normalised to (0, 1, 0).
    Vector3 perp = to - from * dot;
    // Parallel or opposite vectors span no plane, so any perpendicular will do; a half turn then
    // goes through an arbitrary plane.
    if (perp.sqrMagnitude() < 1e-12f) return AnyOrthogonal(from);
    return perp.normalized();
}

}  // namespace

Vector3::Vector3(const Vector3Int& v)
    : x(static_cast<float>(v.x)), y(static_cast<float>(v.y)), z(static_cast<float>(v.z)) {}

Vector3 Vector3::positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity}; }
Vector3 Vector3::negativeInfinity() {
    return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
}

void Vector3::ThrowBadIndex() { throw std::out_of_range("Invalid Vector3 index!"); }

float Vector3::magnitude() const { return std::sqrt(x * x + y * y + z * z); }

Vector3 Vector3::normalized() const {
    Vector3 v = *this;
    v.Normalize();
    return v;
}

void Vector3::Normalize() {
    float mag = magnitude();
    if (mag > kEpsilon) {
        *this = *this / mag;
    } else {
        *this = zero();
    }
}

std::string Vector3::ToString() const {
    char buf[128];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", x, y, z);
    return buf;
}

float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

// Interpolates angle and length independently: halfway from (2, 0, 0) to (0, 4, 0) the length is 3
// and the angle 45 degrees, about (2.12, 2.12, 0).
Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    float lenA = a.magnitude();
    float lenB = b.magnitude();
    // A vector this short has no usable direction, so the path becomes a straight line.
    if (lenA < kEpsilon || lenB < kEpsilon) return LerpUnclamped(a, b, t);
    Vector3 da = a / lenA;
    Vector3 db = b / lenB;
    float dot = Mathf::Clamp(Dot(da, db), -1.0f, 1.0f);
    float theta = std::acos(dot);
    float len = lenA + (lenB - lenA) * t;
    // For nearly equal directions the perpendicular would be mostly rounding noise, and a
    // normalised straight blend is just as accurate.
    if (theta < 1e-5f) return LerpUnclamped(da, db, t).normalized() * len;
    Vector3 perp = PerpendicularToward(da, db, dot);
    float angle = theta * t;
    // da and perp are orthogonal unit vectors, so this combination is a unit vector turned by
    // angle from da toward db.
    return (da * std::cos(angle) + perp * std::sin(angle)) * len;
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float sqDist = d.sqrMagnitude();
    // Returning target here prevents overshoot and a division by zero; a negative delta never
    // counts as within reach unless the points coincide.
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
    float dist = std::sqrt(sqDist);
    return current + d / dist * maxDistanceDelta;
}

// Limits the turn in radians and the change in length separately, so one may finish before the
// other.
Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    float lenC = current.magnitude();
    float lenT = target.magnitude();
    if (lenC < kEpsilon || lenT < kEpsilon) return MoveTowards(current, target, maxMagnitudeDelta);

    Vector3 dc = current / lenC;
    Vector3 dt = target / lenT;
    float dot = Mathf::Clamp(Dot(dc, dt), -1.0f, 1.0f);
    float theta = std::acos(dot);
    float len = Mathf::MoveTowards(lenC, lenT, maxMagnitudeDelta);

    // A negative delta turns away, but never past the opposite direction.
    float step = Mathf::Max(Mathf::Min(maxRadiansDelta, theta), theta - Mathf::PI);
    // Using dt itself makes the direction land on target without trigonometric rounding.
    if (step >= theta) return dt * len;
    Vector3 perp = PerpendicularToward(dc, dt, dot);
    return (dc * std::cos(step) + perp * std::sin(step)) * len;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) return 0.0f;
    float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // The cross product is normal to the turn, so its side relative to axis sets the sign: +x to
    // +y is positive about +z.
    float sign = Mathf::Sign(Dot(axis, Cross(from, to)));
    return Angle(from, to) * sign;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) {
        float mag = std::sqrt(sq);
        return v / mag * maxLength;
    }
    return v;
}

// Dividing by the squared length means onNormal need not be unit: (3, 4, 0) on (2, 0, 0) is 6 / 4
// times the normal, or (3, 0, 0).
Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    float sq = Dot(onNormal, onNormal);
    // A vanishing normal gives zero, so ProjectOnPlane then returns v unchanged.
    if (sq < Mathf::Epsilon) return zero();
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - Project(v, planeNormal);
}

Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
    // Unlike Project, this does not divide by the normal's length, so inNormal must be a unit
    // vector.
    float factor = -2.0f * Dot(inNormal, inDirection);
    return inNormal * factor + inDirection;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& targetIn, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x) without calling it; x = 0.2 gives about 0.819.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    Vector3 change = current - targetIn;
    Vector3 originalTo = targetIn;
    // Caps the gap that drives the motion, which bounds the speed; originalTo still holds the real
    // goal for the check below.
    change = ClampMagnitude(change, maxSpeed * smoothTime);
    Vector3 target = current - change;

    Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector3 output = target + (change + temp) * decay;

    // Never pass the original target.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        currentVelocity = zero();
    }
    return output;
}

// normal takes priority and keeps its direction, while tangent is bent to fit: (0, 0, 2) and (1,
// 0, 1) become (0, 0, 1) and (1, 0, 0).
void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
    normal.Normalize();
    if (normal == zero()) normal = forward();
    tangent = tangent - Project(tangent, normal);
    tangent.Normalize();
    // A tangent that was zero or parallel to normal leaves nothing after the projection, so a
    // perpendicular is chosen for it.
    if (tangent == zero()) tangent = AnyOrthogonal(normal);
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal) {
    // Has to run first, since removing both projections below works only once normal and tangent
    // are orthogonal.
    OrthoNormalize(normal, tangent);
    binormal = binormal - Project(binormal, normal) - Project(binormal, tangent);
    binormal.Normalize();
    // The cross product of two orthogonal unit vectors is already unit length, so it needs no
    // normalising.
    if (binormal == zero()) binormal = Cross(normal, tangent);
}

std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    char buf[192];
    // Nine significant digits are enough to read back the same float.
    std::snprintf(buf, sizeof buf, "(%.9g, %.9g, %.9g)", v.x, v.y, v.z);
    return os << buf;
}

}  // namespace engine
