/*
 * Converts float colours to 8-bit channels and blends and prints such colours. Conversion from
 * Color rounds, whereas interpolation truncates its result. Lerp limits t and passes on to
 * LerpUnclamped, where LerpByte keeps each channel within a byte.
 */
#include "engine/math/Color32.h"

#include <ostream>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Clamping comes before scaling so that the value fits a byte: 2.0 becomes 255, and 0.75 becomes
// 191.
std::uint8_t ToByte(float c) { return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(c) * 255.0f)); }

std::uint8_t LerpByte(std::uint8_t a, std::uint8_t b, float t) {
    // b - a is computed as int, so falling ranges work: 200 to 100 at t = 0.25 gives 175.
    float v = static_cast<float>(a) + static_cast<float>(b - a) * t;
    if (!(v > 0.0f)) return 0;  // also NaN
    if (v >= 255.0f) return 255;
    // The fraction is dropped, so halfway from 0 to 255 yields 127. The checks above keep this
    // cast in range.
    return static_cast<std::uint8_t>(v);
}

}  // namespace

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

std::uint8_t& Color32::operator[](int index) {
    switch (index) {
        case 0: return r;
        case 1: return g;
        case 2: return b;
        case 3: return a;
        default: throw std::out_of_range("Invalid Color32 index!");
    }
}

std::uint8_t Color32::operator[](int index) const {
    switch (index) {
        case 0: return r;
        case 1: return g;
        case 2: return b;
        case 3: return a;
        default: throw std::out_of_range("Invalid Color32 index!");
    }
}

std::string Color32::ToString() const {
    return "RGBA(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ", " +
           std::to_string(a) + ")";
}

Color32 Color32::Lerp(const Color32& a, const Color32& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Color32 Color32::LerpUnclamped(const Color32& a, const Color32& b, float t) {
    return {LerpByte(a.r, b.r, t), LerpByte(a.g, b.g, t), LerpByte(a.b, b.b, t), LerpByte(a.a, b.a, t)};
}

std::ostream& operator<<(std::ostream& os, const Color32& v) { return os << v.ToString(); }

}  // namespace engine
