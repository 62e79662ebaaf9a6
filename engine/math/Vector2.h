/*
 * Defines the 2D float vector as a plain value type with component-wise arithmetic, most of it
 * constexpr and inline. Functions that need square roots, trigonometry or Mathf are only declared
 * here, which keeps those headers out of every includer. Instance methods such as Normalize and
 * Scale change the vector in place, while their static namesakes return a new one.
 */
#pragma once

#include <iosfwd>
#include <string>

namespace engine {

// A forward declaration is enough for the constructor below, and including Vector2Int.h would be
// circular because that header includes this one.
struct Vector2Int;

struct Vector2 {
    // Length at or below which Normalize gives zero instead of dividing.
    static constexpr float kEpsilon = 0.00001f;
    // Smallest product of two lengths for which Angle still divides; below it the angle is
    // reported as 0.
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Explicit, so an integer vector turns into floats only where the code asks for it.
    explicit Vector2(const Vector2Int& v);

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }
    // Not constexpr, because the value comes from Mathf in the source file.
    static Vector2 positiveInfinity();
    static Vector2 negativeInfinity();

    // Index 0 is x and 1 is y; any other index throws std::out_of_range.
    float& operator[](int index);
    float operator[](int index) const;

    void Set(float newX, float newY) { x = newX; y = newY; }
    float magnitude() const;
    // Cheaper than magnitude, as it skips the square root; compare it with squared limits.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    Vector2 normalized() const;
    // Divides by the magnitude when it exceeds 1e-5, otherwise becomes zero.
    void Normalize();
    void Scale(const Vector2& s) { x *= s.x; y *= s.y; }
    std::string ToString() const;

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b);
    static float SqrMagnitude(const Vector2& v) { return v.sqrMagnitude(); }
    static float Magnitude(const Vector2& v) { return v.magnitude(); }
    static Vector2 Normalize(const Vector2& v) { return v.normalized(); }
    // Clamps t to 0..1, so the result stays between a and b.
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    // A t outside 0..1 extrapolates: from (0, 0) to (10, 0), t = 1.5 gives (15, 0).
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Returns target itself once it is within reach, so repeated calls settle exactly on it.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    // Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }
    // Unsigned angle in degrees.
    static float Angle(const Vector2& from, const Vector2& to);
    // Angle in degrees, positive when to is counter-clockwise from from.
    static float SignedAngle(const Vector2& from, const Vector2& to);
    // Shortens v to maxLength but never lengthens it; the direction is kept.
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
    static Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal);
    // v rotated 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    // Call once per step, passing the same currentVelocity each time; it is read and rewritten,
    // and resetting it loses the momentum.
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);

    friend constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator*(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr Vector2 operator/(const Vector2& a, const Vector2& b) { return {a.x / b.x, a.y / b.y}; }
    friend constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(const Vector2& a, float d) { return {a.x * d, a.y * d}; }
    // Lets the scalar come first, as in omega * change in SmoothDamp.
    friend constexpr Vector2 operator*(float d, const Vector2& a) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator/(const Vector2& a, float d) { return {a.x / d, a.y / d}; }
    Vector2& operator+=(const Vector2& b) { x += b.x; y += b.y; return *this; }
    Vector2& operator-=(const Vector2& b) { x -= b.x; y -= b.y; return *this; }
    Vector2& operator*=(float d) { x *= d; y *= d; return *this; }
    Vector2& operator/=(float d) { x /= d; y /= d; return *this; }

    // Approximate: equal when the squared distance is below 1e-10.
    friend constexpr bool operator==(const Vector2& a, const Vector2& b) {
        // The tolerance makes equality non-transitive, so it does not suit hashed keys: x values
        // 0, 0.000008 and 0.000016 match their neighbours, but the outer two differ.
        float dx = a.x - b.x;
        float dy = a.y - b.y;
        return dx * dx + dy * dy < 1e-10f;
    }
    friend constexpr bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }
};

// Full precision, for logs and test output (ToString rounds).
std::ostream& operator<<(std::ostream& os, const Vector2& v);

}  // namespace engine
