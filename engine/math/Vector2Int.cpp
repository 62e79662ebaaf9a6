/*
 * Implements the integer vector's checked indexing, lengths, clamping, printing and rounding from
 * Vector2. Lengths and distances are returned as float, while clamping and rounding go through
 * Mathf one component at a time. The stream operator can reuse ToString because integers print
 * without loss.
 */
#include "engine/math/Vector2Int.h"

#include <cmath>
#include <ostream>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace engine {

int& Vector2Int::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        default: throw std::out_of_range("Invalid Vector2Int index!");
    }
}

int Vector2Int::operator[](int index) const {
    switch (index) {
        case 0: return x;
        case 1: return y;
        default: throw std::out_of_range("Invalid Vector2Int index!");
    }
}

// The sum is formed in int and only then converted, so it has the same range limit as
// sqrMagnitude.
float Vector2Int::magnitude() const { return std::sqrt(static_cast<float>(x * x + y * y)); }

// Three arguments select the static overload, so this does not call itself.
void Vector2Int::Clamp(const Vector2Int& min, const Vector2Int& max) { *this = Clamp(*this, min, max); }

std::string Vector2Int::ToString() const {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

float Vector2Int::Distance(const Vector2Int& a, const Vector2Int& b) {
    // Differences become float before squaring, so the squares are not bound by int's range.
    float dx = static_cast<float>(a.x - b.x);
    float dy = static_cast<float>(a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
}

Vector2Int Vector2Int::Clamp(const Vector2Int& v, const Vector2Int& min, const Vector2Int& max) {
    return {Mathf::Clamp(v.x, min.x, max.x), Mathf::Clamp(v.y, min.y, max.y)};
}

Vector2Int Vector2Int::FloorToInt(const Vector2& v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }
Vector2Int Vector2Int::CeilToInt(const Vector2& v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }
Vector2Int Vector2Int::RoundToInt(const Vector2& v) { return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)}; }

std::ostream& operator<<(std::ostream& os, const Vector2Int& v) { return os << v.ToString(); }

}  // namespace engine
