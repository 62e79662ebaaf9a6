/*
 * Does vector arithmetic one component at a time, so no component affects another except in the
 * squared distances, which sum them. Integer division and remainder go through MathUtil::DivRem,
 * while the float forms use plain division and fmod. Clamp and Lerp share the small scalar helpers
 * below. Nothing is stored between calls; only Clamp, Clamp01 and DivRem write to an argument.
 */
#include "Nimbrel/Util/Extensions/VectorExtensions.h"

#include <cmath>

#include "Nimbrel/Util/MathUtil.h"

using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;
using engine::Vector3Int;
using engine::Vector4;

namespace Velmora::Util {

namespace {

// The lower limit is tested first, so it wins for a value below both limits if they are reversed.
// NaN fails both comparisons and is returned as it is.
float ClampF(float v, float min, float max) {
    if (v < min) return min;
    if (v > max) return max;
    return v;
}

float Limit01(float t) { return ClampF(t, 0.0f, 1.0f); }

// The int forms divide through MathUtil::DivRem, so MIN / -1 wraps to MIN (remainder 0) instead of overflowing.
int Quotient(int a, int b) {
    int remainder = 0;
    return MathUtil::DivRem(a, b, remainder);
}
// Keeps the remainder and drops the quotient. It has the sign of a: Rest(-7, 3) is -1, because the
// quotient is cut to -2 and -7 + 6 = -1.
int Rest(int a, int b) {
    int remainder = 0;
    MathUtil::DivRem(a, b, remainder);
    return remainder;
}

}  // namespace

Vector3 VectorExtensions::Multiply(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
Vector4 VectorExtensions::Multiply(const Vector4& a, const Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
}

// Float division by a zero component does not stop the others: it gives an infinity, or NaN for 0
// / 0, in that component alone.
Vector3 VectorExtensions::Divide(const Vector3& a, const Vector3& b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }
Vector4 VectorExtensions::Divide(const Vector4& a, const Vector4& b) {
    return {a.x / b.x, a.y / b.y, a.z / b.z, a.w / b.w};
}
Vector2Int VectorExtensions::Divide(const Vector2Int& a, const Vector2Int& b) {
    return {Quotient(a.x, b.x), Quotient(a.y, b.y)};
}
Vector3Int VectorExtensions::Divide(const Vector3Int& a, const Vector3Int& b) {
    return {Quotient(a.x, b.x), Quotient(a.y, b.y), Quotient(a.z, b.z)};
}

// fmod keeps the sign of the dividend, as the integer forms do: -7.5 by 2 gives -1.5, not 0.5.
Vector2 VectorExtensions::Remainder(const Vector2& a, const Vector2& b) {
    return {std::fmod(a.x, b.x), std::fmod(a.y, b.y)};
}
Vector3 VectorExtensions::Remainder(const Vector3& a, const Vector3& b) {
    return {std::fmod(a.x, b.x), std::fmod(a.y, b.y), std::fmod(a.z, b.z)};
}
Vector4 VectorExtensions::Remainder(const Vector4& a, const Vector4& b) {
    return {std::fmod(a.x, b.x), std::fmod(a.y, b.y), std::fmod(a.z, b.z), std::fmod(a.w, b.w)};
}
Vector2Int VectorExtensions::Remainder(const Vector2Int& a, const Vector2Int& b) {
    return {Rest(a.x, b.x), Rest(a.y, b.y)};
}
Vector3Int VectorExtensions::Remainder(const Vector3Int& a, const Vector3Int& b) {
    return {Rest(a.x, b.x), Rest(a.y, b.y), Rest(a.z, b.z)};
}

// The remainder is written before the quotient is worked out from a and b. If result were the same
// object as a or b, Divide would read the remainder instead of the input. For (7, 9) by (2, 4),
// result becomes (1, 1) and (3, 2) is returned.
Vector2Int VectorExtensions::DivRem(const Vector2Int& a, const Vector2Int& b, Vector2Int& result) {
    result = Remainder(a, b);
    return Divide(a, b);
}
Vector3Int VectorExtensions::DivRem(const Vector3Int& a, const Vector3Int& b, Vector3Int& result) {
    result = Remainder(a, b);
    return Divide(a, b);
}

// No square root is taken: (1, 2) to (4, 6) gives 9 + 16 = 25 for a distance of 5. Compare the
// result with a squared radius.
float VectorExtensions::SqrDistance(const Vector2& a, const Vector2& b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}
float VectorExtensions::SqrDistance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}
float VectorExtensions::SqrDistance(const Vector4& a, const Vector4& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z, dw = a.w - b.w;
    return dx * dx + dy * dy + dz * dz + dw * dw;
}

// The three weights add up to 1 for every t, so the curve moves with its points. At t = 0.5 they
// are 0.25, 0.5 and 0.25; at 0 and 1 only p0 or p2 remains.
Vector2 VectorExtensions::CalcBezier(const Vector2& p0, const Vector2& p1, const Vector2& p2, float t) {
    const float u = 1.0f - t;
    return p0 * (u * u) + p1 * (2.0f * u * t) + p2 * (t * t);
}
Vector3 VectorExtensions::CalcBezier(const Vector3& p0, const Vector3& p1, const Vector3& p2, float t) {
    const float u = 1.0f - t;
    return p0 * (u * u) + p1 * (2.0f * u * t) + p2 * (t * t);
}
// The cubic weights also add up to 1: at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125. The curve
// starts at p0 and ends at p3, while p1 and p2 only pull on it.
Vector2 VectorExtensions::CalcBezier(const Vector2& p0, const Vector2& p1, const Vector2& p2, const Vector2& p3,
                                     float t) {
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}
Vector3 VectorExtensions::CalcBezier(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                                     float t) {
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

// All components are computed before value is assigned, and the return value is a copy, so
// changing it later leaves the caller's vector alone.
Vector2 VectorExtensions::Clamp(Vector2& value, const Vector2& min, const Vector2& max) {
    value = {ClampF(value.x, min.x, max.x), ClampF(value.y, min.y, max.y)};
    return value;
}
Vector3 VectorExtensions::Clamp(Vector3& value, const Vector3& min, const Vector3& max) {
    value = {ClampF(value.x, min.x, max.x), ClampF(value.y, min.y, max.y), ClampF(value.z, min.z, max.z)};
    return value;
}
Vector4 VectorExtensions::Clamp(Vector4& value, const Vector4& min, const Vector4& max) {
    value = {ClampF(value.x, min.x, max.x), ClampF(value.y, min.y, max.y), ClampF(value.z, min.z, max.z),
             ClampF(value.w, min.w, max.w)};
    return value;
}
Vector2 VectorExtensions::Clamp01(Vector2& value) { return Clamp(value, Vector2::zero(), Vector2::one()); }
Vector3 VectorExtensions::Clamp01(Vector3& value) { return Clamp(value, Vector3::zero(), Vector3::one()); }
Vector4 VectorExtensions::Clamp01(Vector4& value) {
    return Clamp(value, Vector4(0.0f, 0.0f, 0.0f, 0.0f), Vector4(1.0f, 1.0f, 1.0f, 1.0f));
}

// t is a local copy, so limiting it does not reach the caller. Without the limit, t = 1.5 would
// overshoot b; here it yields the same as t = 1.
Vector2 VectorExtensions::Lerp(const Vector2& a, const Vector2& b, float t) {
    t = Limit01(t);
    return a + (b - a) * t;
}
Vector3 VectorExtensions::Lerp(const Vector3& a, const Vector3& b, float t) {
    t = Limit01(t);
    return a + (b - a) * t;
}
// Written out by component, with the same formula as the smaller vectors.
Vector4 VectorExtensions::Lerp(const Vector4& a, const Vector4& b, float t) {
    t = Limit01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

}  // namespace Velmora::Util
