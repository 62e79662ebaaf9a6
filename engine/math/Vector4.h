/*
 * Provides a four-component float vector whose arithmetic, interpolation and comparison treat x,
 * y, z and w alike. It converts implicitly to and from Vector2 and Vector3, so mixed expressions
 * compile without casts but can drop or zero components on the way. Cheap operations are constexpr
 * and inline, while those needing roots, clamping or formatting are only declared here. Mutating
 * members such as Normalize() and Scale() change the object, whereas their static namesakes return
 * a new vector.
 */
#pragma once

#include <iosfwd>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Vector4 {
    // Length at or below which Normalize() yields the zero vector.
    static constexpr float kEpsilon = 0.00001f;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // w becomes 0 here, so a value that needs w = 1 must use the four-argument constructor.
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0.0f) {}
    constexpr Vector4(float x_, float y_) : x(x_), y(y_), z(0.0f), w(0.0f) {}
    // Implicit to and from the smaller vectors; missing components are zero.
    constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}  // NOLINT(google-explicit-constructor)
    constexpr Vector4(const Vector2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}  // NOLINT(google-explicit-constructor)
    // Simply drops w; there is no perspective divide by it.
    constexpr operator Vector3() const { return {x, y, z}; }                 // NOLINT(google-explicit-constructor)
    constexpr operator Vector2() const { return {x, y}; }                    // NOLINT(google-explicit-constructor)

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static Vector4 positiveInfinity();
    static Vector4 negativeInfinity();

    float& operator[](int index);
    float operator[](int index) const;

    void Set(float newX, float newY, float newZ, float newW) { x = newX; y = newY; z = newZ; w = newW; }
    float magnitude() const;
    // Avoids the square root, so prefer it when only comparing lengths, against a squared limit.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    // Works on a copy and leaves this vector unchanged, with the same zero result for very short
    // input as Normalize().
    Vector4 normalized() const;
    void Normalize();
    void Scale(const Vector4& s) { x *= s.x; y *= s.y; z *= s.z; w *= s.w; }
    std::string ToString() const;

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b);
    static float SqrMagnitude(const Vector4& v) { return v.sqrMagnitude(); }
    static float Magnitude(const Vector4& v) { return v.magnitude(); }
    static Vector4 Normalize(const Vector4& v) { return v.normalized(); }
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
    // t outside 0..1 extrapolates: going from 2 to 4 with t = 1.5 gives 5. Lerp clamps t first and
    // then calls this.
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    // Never overshoots for a non-negative delta: once target is within reach, target itself is
    // returned.
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
    static Vector4 Project(const Vector4& a, const Vector4& b);
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
        // Each component is chosen separately, so the result may equal neither input: (1, 5, 0, 0)
        // and (3, 2, 0, 0) give (1, 2, 0, 0).
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z, a.w < b.w ? a.w : b.w};
    }
    static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z, a.w > b.w ? a.w : b.w};
    }

    friend constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    friend constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    friend constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Vector4 operator*(const Vector4& a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    friend constexpr Vector4 operator*(float d, const Vector4& a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    // There is no check for d = 0; the float division then yields infinities or NaN rather than an
    // error.
    friend constexpr Vector4 operator/(const Vector4& a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
    Vector4& operator+=(const Vector4& b) { x += b.x; y += b.y; z += b.z; w += b.w; return *this; }
    Vector4& operator-=(const Vector4& b) { x -= b.x; y -= b.y; z -= b.z; w -= b.w; return *this; }
    Vector4& operator*=(float d) { x *= d; y *= d; z *= d; w *= d; return *this; }
    Vector4& operator/=(float d) { x /= d; y /= d; z /= d; w /= d; return *this; }

    // Approximate: equal when the squared distance is below 1e-10.
    friend constexpr bool operator==(const Vector4& a, const Vector4& b) { return (a - b).sqrMagnitude() < 1e-10f; }
    // Inherits the tolerance of ==: a difference of 0.000005 in one component squares to 2.5e-11
    // and counts as equal, while 0.00002 squares to 4e-10 and does not.
    friend constexpr bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }
};

// Full precision, for logs and test output (ToString rounds).
std::ostream& operator<<(std::ostream& os, const Vector4& v);

}  // namespace engine
