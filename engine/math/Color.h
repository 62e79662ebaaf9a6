/*
 * Defines a float RGBA value with named constants, interpolation, arithmetic and conversions to
 * HSV and text. It converts implicitly to and from Vector4, and equality is delegated to that
 * type. Arithmetic treats alpha like the other channels and does not clamp, so results may leave
 * [0, 1]; Lerp limits only its t.
 */
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "engine/math/Vector4.h"

namespace engine {

// RGBA colour with float channels, nominally in [0, 1].
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // A default colour is fully transparent, whereas the three-argument constructor makes an
    // opaque one.
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color(float r_, float g_, float b_) : r(r_), g(g_), b(b_), a(1.0f) {}
    // Channels map in order, r to x through a to w. Both directions are implicit, so a Color can
    // be passed where a Vector4 is expected.
    constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}  // NOLINT(google-explicit-constructor)
    constexpr operator Vector4() const { return {r, g, b, a}; }         // NOLINT(google-explicit-constructor)

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // Slightly warmer than pure yellow; parsing the name "yellow" gives (1, 1, 0) instead.
    static constexpr Color yellow() { return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}; }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    // Exactly 0.5, while the parsed name "grey" is 128/255, about 0.502.
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    // Has the same channels as a default-constructed Color.
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // Indices 0 to 3 select r, g, b, a; others throw std::out_of_range. The reference allows
    // writing a channel by index.
    float& operator[](int index);
    float operator[](int index) const;

    // Perceived brightness (Rec. 601 weights).
    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    float maxColorComponent() const;
    // sRGB to linear and back; alpha is kept.
    Color linear() const;
    Color gamma() const;
    std::string ToString() const;

    // Clamps t to [0, 1], then uses LerpUnclamped, so the result stays between the two colours.
    static Color Lerp(const Color& a, const Color& b, float t);
    // A t outside [0, 1] extrapolates: from 0.2 to 0.6 with t = 1.5 gives 0.8.
    static constexpr Color LerpUnclamped(const Color& a, const Color& b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    // Hue, saturation and value in [0, 1].
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
    // Opaque colour; without hdr the channels are clamped to [0, 1].
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);

    // "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or a colour name; leaves color unchanged on failure.
    static bool TryParseHtmlString(std::string_view text, Color& color);
    // Upper-case hex without '#'.
    static std::string ToHtmlStringRGB(const Color& color);
    // Alpha forms the last two digits, the order TryParseHtmlString reads after a '#'.
    static std::string ToHtmlStringRGBA(const Color& color);

    // Alpha is added too, so two opaque colours sum to alpha 2.
    friend constexpr Color operator+(const Color& x, const Color& y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(const Color& x, const Color& y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    // Multiplies channel by channel, as for a tint; white leaves the other colour unchanged.
    friend constexpr Color operator*(const Color& x, const Color& y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    // Scaling affects alpha as well: opaque white times 0.5 is (0.5, 0.5, 0.5, 0.5).
    friend constexpr Color operator*(const Color& x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
    friend constexpr Color operator*(float d, const Color& x) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
    // Divides alpha too; d must be nonzero for finite channels.
    friend constexpr Color operator/(const Color& x, float d) { return {x.r / d, x.g / d, x.b / d, x.a / d}; }
    // The compound forms reuse the binary operators, so a change to those applies here as well.
    Color& operator+=(const Color& o) { return *this = *this + o; }
    Color& operator-=(const Color& o) { return *this = *this - o; }
    Color& operator*=(const Color& o) { return *this = *this * o; }
    Color& operator*=(float d) { return *this = *this * d; }
    Color& operator/=(float d) { return *this = *this / d; }

    // Approximate, as for Vector4.
    friend constexpr bool operator==(const Color& x, const Color& y) {
        // The casts select Vector4's comparison; comparing x and y directly would call this
        // operator again.
        return static_cast<Vector4>(x) == static_cast<Vector4>(y);
    }
    friend constexpr bool operator!=(const Color& x, const Color& y) { return !(x == y); }
};

// Full precision, for logs and test output (ToString rounds).
std::ostream& operator<<(std::ostream& os, const Color& v);

}  // namespace engine
