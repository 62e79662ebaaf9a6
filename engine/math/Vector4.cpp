/*
 * Implements the Vector4 operations that need square roots, Mathf helpers or text formatting.
 * Length-based methods build on sqrMagnitude() and include w like any other component.
 */
#include "engine/math/Vector4.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace engine {

Vector4 Vector4::positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity, Mathf::Infinity}; }

Vector4 Vector4::negativeInfinity() {
    return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
}

float& Vector4::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
        default: throw std::out_of_range("Invalid Vector4 index!");
    }
}

float Vector4::operator[](int index) const {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
        default: throw std::out_of_range("Invalid Vector4 index!");
    }
}

float Vector4::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector4 Vector4::normalized() const {
    Vector4 v = *this;
    v.Normalize();
    return v;
}

void Vector4::Normalize() {
    float mag = magnitude();
    // Short vectors become zero instead of being divided by a tiny length. A NaN magnitude fails
    // this comparison too and also ends up as zero.
    if (mag > kEpsilon) {
        *this = *this / mag;
    } else {
        *this = zero();
    }
}

std::string Vector4::ToString() const {
    char buf[160];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f, %.2f)", x, y, z, w);
    return buf;
}

float Vector4::Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    Vector4 d = target - current;
    float sqDist = d.sqrMagnitude();
    // The zero test prevents a division by zero below. The sign test matters because squaring
    // would hide a negative delta, which is meant to reach the last line and step away from
    // target.
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
    float dist = std::sqrt(sqDist);
    // From the origin to (3, 4, 0, 0) the distance is 5, so a delta of 1 gives (0.6, 0.8, 0, 0).
    return current + d / dist * maxDistanceDelta;
}

Vector4 Vector4::Project(const Vector4& a, const Vector4& b) {
    float sq = Dot(b, b);
    if (sq < Mathf::Epsilon) return zero();
    // Dividing by the squared length means b need not be normalized: a = (2, 3, 0, 0) and b = (4,
    // 0, 0, 0) give 8 / 16 = 0.5, hence (2, 0, 0, 0).
    return b * (Dot(a, b) / sq);
}

std::ostream& operator<<(std::ostream& os, const Vector4& v) {
    char buf[192];
    // Nine significant digits are enough to read the same float back.
    std::snprintf(buf, sizeof buf, "(%.9g, %.9g, %.9g, %.9g)", v.x, v.y, v.z, v.w);
    return os << buf;
}

}  // namespace engine
