/*
 * Edits, mixes, measures and limits colors, mostly in pairs: a form on float channels, which may
 * lie outside 0 to 1 unless a clamp limits them, and a form on byte channels, which computes in
 * int or float and narrows the result back. The Set functions write to a graphic; the others
 * return a value and leave their arguments alone. Where isRGBA exists, it decides whether alpha
 * takes part.
 */
#include "Nimbrel/Util/Extensions/ColorExtensions.h"

#include <algorithm>

#include "engine/ui/MaskableGraphic.h"

using engine::Color;
using engine::Color32;

namespace Velmora::Util {

namespace {

float Limit01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }

template <class T>
T ClampChannel(T v, T min, T max) {
    if (v < min) return min;
    if (v > max) return max;
    return v;
}

// b - a is an int and may be negative, so fading downwards works. The result is cut, not rounded:
// 20 to 10 at t 0.25 is 17.5 and returns 17. t must lie in 0 to 1, which Lerp ensures, to stay
// within a byte.
std::uint8_t LerpByte(std::uint8_t a, std::uint8_t b, float t) {
    return static_cast<std::uint8_t>(static_cast<float>(a) + static_cast<float>(b - a) * t);
}

// The fraction is dropped: (100, 50, 200) with weights 0.5, 0.419 and 0.081 is 87.15 and returns
// 87.
std::uint8_t Weighted(const Color32& c, float wr, float wg, float wb) {
    return static_cast<std::uint8_t>(wr * c.r + wg * c.g + wb * c.b);
}

// Reads the whole color, lets `change` edit the copy and writes it back, so the other channels
// keep their values. An empty reference is ignored.
template <class F>
void ChangeColor(const engine::Ref<engine::MaskableGraphic>& image, F change) {
    engine::MaskableGraphic* g = image.get();
    if (g == nullptr) return;
    Color c = g->color();
    change(c);
    g->SetColor(c);
}

}  // namespace

void ColorExtensions::SetRed(const engine::Ref<engine::MaskableGraphic>& image, float red) {
    ChangeColor(image, [red](Color& c) { c.r = red; });
}
void ColorExtensions::SetGreen(const engine::Ref<engine::MaskableGraphic>& image, float green) {
    ChangeColor(image, [green](Color& c) { c.g = green; });
}
void ColorExtensions::SetBlue(const engine::Ref<engine::MaskableGraphic>& image, float blue) {
    ChangeColor(image, [blue](Color& c) { c.b = blue; });
}
void ColorExtensions::SetAlpha(const engine::Ref<engine::MaskableGraphic>& image, float alpha) {
    ChangeColor(image, [alpha](Color& c) { c.a = alpha; });
}

// Alpha is kept. Channels are not limited, so 1.5 turns into -0.5.
Color ColorExtensions::Complementary(const Color& c) { return {1.0f - c.r, 1.0f - c.g, 1.0f - c.b, c.a}; }
Color32 ColorExtensions::Complementary(const Color32& c) {
    return {static_cast<std::uint8_t>(255 - c.r), static_cast<std::uint8_t>(255 - c.g),
            static_cast<std::uint8_t>(255 - c.b), c.a};
}

Color ColorExtensions::Lerp(const Color& c1, const Color& c2, float t, bool isRGBA) {
    return LerpUnclamped(c1, c2, Limit01(t), isRGBA);
}

// A t outside 0 to 1 extrapolates: red from 0.2 to 0.6 at t 1.5 gives 0.8. Without isRGBA the
// result is opaque, whatever alpha c1 and c2 have.
Color ColorExtensions::LerpUnclamped(const Color& c1, const Color& c2, float t, bool isRGBA) {
    return {c1.r + (c2.r - c1.r) * t, c1.g + (c2.g - c1.g) * t, c1.b + (c2.b - c1.b) * t,
            isRGBA ? c1.a + (c2.a - c1.a) * t : 1.0f};
}

Color32 ColorExtensions::Lerp(const Color32& c1, const Color32& c2, float t, bool isRGBA) {
    t = Limit01(t);
    return {LerpByte(c1.r, c2.r, t), LerpByte(c1.g, c2.g, t), LerpByte(c1.b, c2.b, t),
            isRGBA ? LerpByte(c1.a, c2.a, t) : static_cast<std::uint8_t>(255)};
}

float ColorExtensions::GetLightness(const Color& c) {
    return (std::max({c.r, c.g, c.b}) + std::min({c.r, c.g, c.b})) * 0.5f;
}
// The sum is an int, so 200 + 101 = 301 does not wrap before the shift halves it to 150.
std::uint8_t ColorExtensions::GetLightness(const Color32& c) {
    return static_cast<std::uint8_t>((std::max({c.r, c.g, c.b}) + std::min({c.r, c.g, c.b})) >> 1);
}

float ColorExtensions::GetAverage(const Color& c) { return (c.r + c.g + c.b) * Div3; }
std::uint8_t ColorExtensions::GetAverage(const Color32& c) {
    return static_cast<std::uint8_t>(static_cast<float>(c.r + c.g + c.b) * Div3);
}

// The luminosity functions differ only in their weights; each set adds up to 1, so a gray keeps
// its level apart from rounding.
float ColorExtensions::GetLuminosity(const Color& c) { return 0.21f * c.r + 0.72f * c.g + 0.07f * c.b; }
std::uint8_t ColorExtensions::GetLuminosity(const Color32& c) { return Weighted(c, 0.21f, 0.72f, 0.07f); }
float ColorExtensions::GetLuminosity_BT709(const Color& c) { return 0.2125f * c.r + 0.7154f * c.g + 0.0721f * c.b; }
std::uint8_t ColorExtensions::GetLuminosity_BT709(const Color32& c) { return Weighted(c, 0.2125f, 0.7154f, 0.0721f); }
float ColorExtensions::GetLuminosity_RMY(const Color& c) { return 0.5f * c.r + 0.419f * c.g + 0.081f * c.b; }
std::uint8_t ColorExtensions::GetLuminosity_RMY(const Color32& c) { return Weighted(c, 0.5f, 0.419f, 0.081f); }
float ColorExtensions::GetLuminosity_Y(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
std::uint8_t ColorExtensions::GetLuminosity_Y(const Color32& c) { return Weighted(c, 0.299f, 0.587f, 0.114f); }

float ColorExtensions::MinChannel(const Color& c, bool isRGBA) {
    const float m = std::min({c.r, c.g, c.b});
    return isRGBA ? std::min(m, c.a) : m;
}
std::uint8_t ColorExtensions::MinChannel(const Color32& c, bool isRGBA) {
    const std::uint8_t m = std::min({c.r, c.g, c.b});
    return isRGBA ? std::min(m, c.a) : m;
}
float ColorExtensions::MaxChannel(const Color& c, bool isRGBA) {
    const float m = std::max({c.r, c.g, c.b});
    return isRGBA ? std::max(m, c.a) : m;
}
std::uint8_t ColorExtensions::MaxChannel(const Color32& c, bool isRGBA) {
    const std::uint8_t m = std::max({c.r, c.g, c.b});
    return isRGBA ? std::max(m, c.a) : m;
}

// Works channel by channel, so the result can be a color neither argument has: red and green of
// (0.2, 0.9) and (0.5, 0.4) give (0.2, 0.4).
Color ColorExtensions::Min(const Color& a, const Color& b, bool isRGBA) {
    return {std::min(a.r, b.r), std::min(a.g, b.g), std::min(a.b, b.b), isRGBA ? std::min(a.a, b.a) : 1.0f};
}
Color32 ColorExtensions::Min(const Color32& a, const Color32& b, bool isRGBA) {
    return {std::min(a.r, b.r), std::min(a.g, b.g), std::min(a.b, b.b),
            isRGBA ? std::min(a.a, b.a) : static_cast<std::uint8_t>(255)};
}
Color ColorExtensions::Max(const Color& a, const Color& b, bool isRGBA) {
    return {std::max(a.r, b.r), std::max(a.g, b.g), std::max(a.b, b.b), isRGBA ? std::max(a.a, b.a) : 1.0f};
}
Color32 ColorExtensions::Max(const Color32& a, const Color32& b, bool isRGBA) {
    return {std::max(a.r, b.r), std::max(a.g, b.g), std::max(a.b, b.b),
            isRGBA ? std::max(a.a, b.a) : static_cast<std::uint8_t>(255)};
}

// Without isRGBA this keeps the alpha of c, whereas Min and Max set it to full.
Color ColorExtensions::Clamp(const Color& c, const Color& min, const Color& max, bool isRGBA) {
    return {ClampChannel(c.r, min.r, max.r), ClampChannel(c.g, min.g, max.g), ClampChannel(c.b, min.b, max.b),
            isRGBA ? ClampChannel(c.a, min.a, max.a) : c.a};
}
Color32 ColorExtensions::Clamp(const Color32& c, const Color32& min, const Color32& max, bool isRGBA) {
    return {ClampChannel(c.r, min.r, max.r), ClampChannel(c.g, min.g, max.g), ClampChannel(c.b, min.b, max.b),
            isRGBA ? ClampChannel(c.a, min.a, max.a) : c.a};
}
// The alpha bounds count only with isRGBA; otherwise an alpha beyond 0 to 1 passes through.
Color ColorExtensions::Clamp01(const Color& c, bool isRGBA) {
    return Clamp(c, Color(0.0f, 0.0f, 0.0f, 0.0f), Color(1.0f, 1.0f, 1.0f, 1.0f), isRGBA);
}

std::string ColorExtensions::WithColor(const std::string& s, const std::string& /*color*/) { return s; }

}  // namespace Velmora::Util
