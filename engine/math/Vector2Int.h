/*
 * Defines a 2D vector of ints with exact comparison and a matching std::hash, so it can serve as a
 * key in unordered containers. Arithmetic stays in int; length and distance return float.
 * Conversion to Vector2 goes through that type's explicit constructor, and the way back requires
 * choosing floor, ceiling or nearest.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>

#include "engine/math/Vector2.h"

namespace engine {

struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}

    static constexpr Vector2Int zero() { return {0, 0}; }
    static constexpr Vector2Int one() { return {1, 1}; }
    static constexpr Vector2Int up() { return {0, 1}; }
    static constexpr Vector2Int down() { return {0, -1}; }
    static constexpr Vector2Int left() { return {-1, 0}; }
    static constexpr Vector2Int right() { return {1, 0}; }

    int& operator[](int index);
    int operator[](int index) const;

    void Set(int newX, int newY) { x = newX; y = newY; }
    float magnitude() const;
    // x * x + y * y must fit in an int: with 32 bits and y = 0, x may reach 46340 in size.
    constexpr int sqrMagnitude() const { return x * x + y * y; }
    void Scale(const Vector2Int& s) { x *= s.x; y *= s.y; }
    // Clamps each component into [min, max].
    void Clamp(const Vector2Int& min, const Vector2Int& max);
    std::string ToString() const;

    static float Distance(const Vector2Int& a, const Vector2Int& b);
    // Takes the smaller value per component: (1, 5) and (3, 2) give (1, 2).
    static constexpr Vector2Int Min(const Vector2Int& a, const Vector2Int& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2Int Max(const Vector2Int& a, const Vector2Int& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }
    static constexpr Vector2Int Scale(const Vector2Int& a, const Vector2Int& b) { return {a.x * b.x, a.y * b.y}; }
    // Returns the clamped copy; the two-argument member assigns this result to itself.
    static Vector2Int Clamp(const Vector2Int& v, const Vector2Int& min, const Vector2Int& max);
    // There is no implicit conversion from Vector2, so the caller has to state how fractions are
    // dropped.
    static Vector2Int FloorToInt(const Vector2& v);
    static Vector2Int CeilToInt(const Vector2& v);
    static Vector2Int RoundToInt(const Vector2& v);

    friend constexpr Vector2Int operator+(const Vector2Int& a, const Vector2Int& b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2Int operator-(const Vector2Int& a, const Vector2Int& b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2Int operator*(const Vector2Int& a, const Vector2Int& b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr Vector2Int operator-(const Vector2Int& a) { return {-a.x, -a.y}; }
    friend constexpr Vector2Int operator*(const Vector2Int& a, int d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2Int operator*(int d, const Vector2Int& a) { return {a.x * d, a.y * d}; }
    // Integer division, truncating toward zero.
    friend constexpr Vector2Int operator/(const Vector2Int& a, int d) { return {a.x / d, a.y / d}; }
    Vector2Int& operator+=(const Vector2Int& b) { x += b.x; y += b.y; return *this; }
    Vector2Int& operator-=(const Vector2Int& b) { x -= b.x; y -= b.y; return *this; }
    Vector2Int& operator*=(int d) { x *= d; y *= d; return *this; }
    // d must not be 0; fractions are cut toward zero, so -7 divided by 2 gives -3.
    Vector2Int& operator/=(int d) { x /= d; y /= d; return *this; }

    // Exact, unlike Vector2's tolerant comparison, which is what lets equal keys share a hash.
    friend constexpr bool operator==(const Vector2Int& a, const Vector2Int& b) { return a.x == b.x && a.y == b.y; }
    friend constexpr bool operator!=(const Vector2Int& a, const Vector2Int& b) { return !(a == b); }
};

std::ostream& operator<<(std::ostream& os, const Vector2Int& v);

}  // namespace engine

// Specialised outside namespace engine, because a std template cannot be specialised from inside
// it.
template <>
struct std::hash<engine::Vector2Int> {
    std::size_t operator()(const engine::Vector2Int& v) const noexcept {
        std::size_t h = std::hash<int>()(v.x);
        // Shifting x's hash into the mix makes the order of the components count, so (1, 2) and
        // (2, 1) are not bound to collide as they would with a plain XOR. Any field added to
        // operator== may be left out here, but a field it ignores must not be hashed.
        return h ^ (std::hash<int>()(v.y) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
    }
};
