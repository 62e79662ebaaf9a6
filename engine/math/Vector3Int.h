/*
 * Provides a three-component integer vector with exact arithmetic and equality, plus a std::hash
 * specialisation so that it can key unordered containers. Operators and factories are constexpr
 * and work component by component. Float vectors enter only through FloorToInt, CeilToInt or
 * RoundToInt, so the caller has to choose the rounding; going the other way needs Vector3's
 * explicit constructor.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>

#include "engine/math/Vector3.h"

namespace engine {

struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(int x_, int y_, int z_) : x(x_), y(y_), z(z_) {}
    // Leaves z at 0, so a 2D cell lies in the z = 0 plane.
    constexpr Vector3Int(int x_, int y_) : x(x_), y(y_), z(0) {}

    static constexpr Vector3Int zero() { return {0, 0, 0}; }
    static constexpr Vector3Int one() { return {1, 1, 1}; }
    static constexpr Vector3Int up() { return {0, 1, 0}; }
    static constexpr Vector3Int down() { return {0, -1, 0}; }
    static constexpr Vector3Int left() { return {-1, 0, 0}; }
    static constexpr Vector3Int right() { return {1, 0, 0}; }
    static constexpr Vector3Int forward() { return {0, 0, 1}; }
    static constexpr Vector3Int back() { return {0, 0, -1}; }

    int& operator[](int index);
    int operator[](int index) const;

    void Set(int newX, int newY, int newZ) { x = newX; y = newY; z = newZ; }
    float magnitude() const;
    // Stays in int, which makes comparisons of lengths exact as long as the sum of squares fits in
    // int.
    constexpr int sqrMagnitude() const { return x * x + y * y + z * z; }
    void Scale(const Vector3Int& s) { x *= s.x; y *= s.y; z *= s.z; }
    // Clamps each component into [min, max].
    void Clamp(const Vector3Int& min, const Vector3Int& max);
    std::string ToString() const;

    static float Distance(const Vector3Int& a, const Vector3Int& b);
    static constexpr Vector3Int Min(const Vector3Int& a, const Vector3Int& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3Int Max(const Vector3Int& a, const Vector3Int& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    static constexpr Vector3Int Scale(const Vector3Int& a, const Vector3Int& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static Vector3Int Clamp(const Vector3Int& v, const Vector3Int& min, const Vector3Int& max);
    static Vector3Int FloorToInt(const Vector3& v);
    static Vector3Int CeilToInt(const Vector3& v);
    static Vector3Int RoundToInt(const Vector3& v);

    friend constexpr Vector3Int operator+(const Vector3Int& a, const Vector3Int& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Vector3Int operator-(const Vector3Int& a, const Vector3Int& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    // Component-wise product, the same result as the static Scale; it is neither a dot nor a cross
    // product.
    friend constexpr Vector3Int operator*(const Vector3Int& a, const Vector3Int& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    friend constexpr Vector3Int operator-(const Vector3Int& a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3Int operator*(const Vector3Int& a, int d) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3Int operator*(int d, const Vector3Int& a) { return {a.x * d, a.y * d, a.z * d}; }
    // Integer division, truncating toward zero.
    friend constexpr Vector3Int operator/(const Vector3Int& a, int d) { return {a.x / d, a.y / d, a.z / d}; }
    Vector3Int& operator+=(const Vector3Int& b) { x += b.x; y += b.y; z += b.z; return *this; }
    Vector3Int& operator-=(const Vector3Int& b) { x -= b.x; y -= b.y; z -= b.z; return *this; }
    Vector3Int& operator*=(int d) { x *= d; y *= d; z *= d; return *this; }
    // Truncates like operator/, so -7 / 2 gives -3 and not -4. d must not be zero, because this is
    // integer division.
    Vector3Int& operator/=(int d) { x /= d; y /= d; z /= d; return *this; }

    // Exact comparison, unlike the tolerance used by Vector3. The hash below depends on it: equal
    // vectors have identical components and therefore equal hashes.
    friend constexpr bool operator==(const Vector3Int& a, const Vector3Int& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
    friend constexpr bool operator!=(const Vector3Int& a, const Vector3Int& b) { return !(a == b); }
};

std::ostream& operator<<(std::ostream& os, const Vector3Int& v);

}  // namespace engine

template <>
struct std::hash<engine::Vector3Int> {
    std::size_t operator()(const engine::Vector3Int& v) const noexcept {
        std::size_t h = std::hash<int>()(v.x);
        // Shifted copies of h go into the mix so that component order matters; a plain XOR of the
        // three hashes would give (1, 2, 3) and (3, 2, 1) the same value.
        h ^= std::hash<int>()(v.y) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        // h already combines x and y here, so z is mixed with both.
        return h ^ (std::hash<int>()(v.z) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
    }
};
