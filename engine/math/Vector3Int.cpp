/*
 * Implements the integer vector operations that are not defined inline. Index access throws
 * std::out_of_range outside 0 to 2, and the conversions from Vector3 hand each component to the
 * Mathf function of the same name. Lengths come back as float, and the text form serves both
 * ToString and stream output.
 */
#include "engine/math/Vector3Int.h"

#include <cmath>
#include <ostream>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace engine {

int& Vector3Int::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        default: throw std::out_of_range("Invalid Vector3Int index!");
    }
}

int Vector3Int::operator[](int index) const {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        default: throw std::out_of_range("Invalid Vector3Int index!");
    }
}

// The squares are summed in int and converted afterwards, so the sum has to fit in int. (3, 4, 0)
// gives 25, then 5.
float Vector3Int::magnitude() const { return std::sqrt(static_cast<float>(x * x + y * y + z * z)); }

void Vector3Int::Clamp(const Vector3Int& min, const Vector3Int& max) { *this = Clamp(*this, min, max); }

std::string Vector3Int::ToString() const {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + ")";
}

float Vector3Int::Distance(const Vector3Int& a, const Vector3Int& b) {
    // Subtraction is done in int, but squaring happens in float, unlike in magnitude().
    float dx = static_cast<float>(a.x - b.x);
    float dy = static_cast<float>(a.y - b.y);
    float dz = static_cast<float>(a.z - b.z);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Vector3Int Vector3Int::Clamp(const Vector3Int& v, const Vector3Int& min, const Vector3Int& max) {
    return {Mathf::Clamp(v.x, min.x, max.x), Mathf::Clamp(v.y, min.y, max.y), Mathf::Clamp(v.z, min.z, max.z)};
}

Vector3Int Vector3Int::FloorToInt(const Vector3& v) {
    return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
}

Vector3Int Vector3Int::CeilToInt(const Vector3& v) {
    return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
}

Vector3Int Vector3Int::RoundToInt(const Vector3& v) {
    return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
}

std::ostream& operator<<(std::ostream& os, const Vector3Int& v) { return os << v.ToString(); }

}  // namespace engine
