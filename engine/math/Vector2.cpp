/*
 * Implements the parts of the 2D float vector that need square roots, trigonometry, Mathf or
 * exceptions. Lengths are the base for normalising, measuring angles and limiting steps, and each
 * division by a length is guarded against zero. SmoothDamp is the one function here that carries
 * state between calls, through the caller's currentVelocity.
 */
#include "engine/math/Vector2.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2Int.h"

namespace engine {

Vector2::Vector2(const Vector2Int& v) : x(static_cast<float>(v.x)), y(static_cast<float>(v.y)) {}

Vector2 Vector2::positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity}; }
Vector2 Vector2::negativeInfinity() { return {Mathf::NegativeInfinity, Mathf::NegativeInfinity}; }

float& Vector2::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        default: throw std::out_of_range("Invalid Vector2 index!");
    }
}

float Vector2::operator[](int index) const {
    switch (index) {
        case 0: return x;
        case 1: return y;
        default: throw std::out_of_range("Invalid Vector2 index!");
    }
}

float Vector2::magnitude() const { return std::sqrt(x * x + y * y); }

Vector2 Vector2::normalized() const {
    Vector2 v = *this;
    v.Normalize();
    return v;
}

void Vector2::Normalize() {
    float mag = magnitude();
    if (mag > kEpsilon) {
        *this = *this / mag;
    } else {
        *this = zero();
    }
}

std::string Vector2::ToString() const {
    char buf[96];
    // At two decimals a float takes at most 43 characters, so two of them plus punctuation fit in
    // 96 bytes.
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", x, y);
    return buf;
}

float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    Vector2 d = target - current;
    float sqDist = d.sqrMagnitude();
    // Comparing squares avoids a square root, and the zero test keeps the division below defined.
    // The sign check matters because squaring would hide a negative delta, which moves current
    // away from target instead.
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
    float dist = std::sqrt(sqDist);
    return current + d / dist * maxDistanceDelta;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) return 0.0f;
    // Rounding can push the quotient of parallel vectors just past 1, where acos would return NaN.
    float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    // The z component of the 3D cross product gives the turn's side: from (1, 0) to (0, 1) it is
    // 1, hence +90 degrees.
    float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
    return Angle(from, to) * sign;
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) {
        float mag = std::sqrt(sq);
        return v / mag * maxLength;
    }
    return v;
}

Vector2 Vector2::Reflect(const Vector2& inDirection, const Vector2& inNormal) {
    // Mirrors correctly only for a unit normal: (1, -1) against (0, 1) gives factor 2 and the
    // result (1, 1).
    float factor = -2.0f * Dot(inNormal, inDirection);
    return {factor * inNormal.x + inDirection.x, factor * inNormal.y + inDirection.y};
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& targetIn, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Rational approximation of exp(-x) for a critically damped spring: at x = 1 it gives 1 /
    // 2.715, about 0.368.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    Vector2 change = current - targetIn;
    Vector2 originalTo = targetIn;
    // Limiting the gap caps the speed; the working target then moves to the limited distance from
    // current, while originalTo keeps the real one for the overshoot test.
    change = ClampMagnitude(change, maxSpeed * smoothTime);
    Vector2 target = current - change;

    Vector2 temp = (currentVelocity + omega * change) * deltaTime;
    // temp has to be computed first, as it uses the velocity from before this update.
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector2 output = target + (change + temp) * decay;

    // Never pass the original target.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        currentVelocity = zero();
    }
    return output;
}

std::ostream& operator<<(std::ostream& os, const Vector2& v) {
    char buf[192];
    std::snprintf(buf, sizeof buf, "(%.9g, %.9g)", v.x, v.y);
    return os << buf;
}

}  // namespace engine
