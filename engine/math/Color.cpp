/*
 * Converts colours between float channels, HSV and HTML-style text. Parsing and hex output both
 * pass through Color32, so they work in steps of 1/255, while the HSV functions stay in float. The
 * file-local table and character helpers serve TryParseHtmlString, which treats text starting with
 * '#' as hex digits and other text as a name.
 */
#include "engine/math/Color.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <stdexcept>

#include "engine/math/Color32.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

struct NamedColor {
    const char* name;
    std::uint32_t rgb;
};

// Packed as 0xRRGGBB without alpha. Some names differ from the constants in Color: "green" is
// half-bright here, and "yellow" is pure (1, 1, 0).
constexpr NamedColor kNamedColors[] = {
    {"red", 0xff0000},     {"cyan", 0x00ffff},   {"blue", 0x0000ff},   {"darkblue", 0x0000a0},
    {"lightblue", 0xadd8e6}, {"purple", 0x800080}, {"yellow", 0xffff00}, {"lime", 0x00ff00},
    {"fuchsia", 0xff00ff}, {"white", 0xffffff},  {"silver", 0xc0c0c0}, {"grey", 0x808080},
    {"black", 0x000000},   {"orange", 0xffa500}, {"brown", 0xa52a2a},  {"maroon", 0x800000},
    {"green", 0x008000},   {"olive", 0x808000},  {"navy", 0x000080},   {"teal", 0x008080},
    {"aqua", 0x00ffff},    {"magenta", 0xff00ff},
};

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast is required because passing a negative char to tolower is undefined.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

float& Color::operator[](int index) {
    switch (index) {
        case 0: return r;
        case 1: return g;
        case 2: return b;
        case 3: return a;
        default: throw std::out_of_range("Invalid Color index!");
    }
}

float Color::operator[](int index) const {
    switch (index) {
        case 0: return r;
        case 1: return g;
        case 2: return b;
        case 3: return a;
        default: throw std::out_of_range("Invalid Color index!");
    }
}

// Alpha is left out, so RGBToHSV can use this directly as the value component.
float Color::maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

Color Color::linear() const {
    return {Mathf::GammaToLinearSpace(r), Mathf::GammaToLinearSpace(g), Mathf::GammaToLinearSpace(b), a};
}

Color Color::gamma() const {
    return {Mathf::LinearToGammaSpace(r), Mathf::LinearToGammaSpace(g), Mathf::LinearToGammaSpace(b), a};
}

std::string Color::ToString() const {
    char buf[160];
    std::snprintf(buf, sizeof buf, "RGBA(%.3f, %.3f, %.3f, %.3f)", r, g, b, a);
    return buf;
}

Color Color::Lerp(const Color& x, const Color& y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    float max = rgb.maxColorComponent();
    float min = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
    float delta = max - min;
    v = max;
    // Black would divide by zero, so it gets saturation 0.
    s = max > 0.0f ? delta / max : 0.0f;
    // Greys have no hue; 0 is reported and the divisions by delta are skipped.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float hue;
    // The largest channel selects the base: red 0, green 2, blue 4, in sixths of the circle. For
    // (1, 0, 0.5) the hue is -0.5, wrapped to 5.5, and h becomes about 0.917.
    if (max == rgb.r) {
        hue = (rgb.g - rgb.b) / delta;
        if (hue < 0.0f) hue += 6.0f;
    } else if (max == rgb.g) {
        hue = 2.0f + (rgb.b - rgb.r) / delta;
    } else {
        hue = 4.0f + (rgb.r - rgb.g) / delta;
    }
    h = hue / 6.0f;
    // A tiny negative hue plus 6 can round to exactly 6, so 1 is folded back to 0.
    if (h >= 1.0f) h -= 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    // Starting from white supplies alpha 1; the branches below write only r, g and b.
    Color c = white();
    if (s == 0.0f) {
        c.r = c.g = c.b = v;
    } else if (v == 0.0f) {
        c.r = c.g = c.b = 0.0f;
    } else {
        float h6 = h * 6.0f;
        float sector = Mathf::Floor(h6);
        // The fraction is taken before the sector is wrapped, so whole turns of hue do not change
        // it. Hue 0.5 with s = v = 1 gives sector 3, f = 0, p = 0 and q = 1, which is cyan.
        float f = h6 - sector;
        float p = v * (1.0f - s);
        float q = v * (1.0f - s * f);
        float t = v * (1.0f - s * (1.0f - f));
        int i = Mathf::FloorToInt(Mathf::Repeat(sector, 6.0f)) % 6;
        switch (i) {
            case 0: c.r = v; c.g = t; c.b = p; break;
            case 1: c.r = q; c.g = v; c.b = p; break;
            case 2: c.r = p; c.g = v; c.b = t; break;
            case 3: c.r = p; c.g = q; c.b = v; break;
            case 4: c.r = t; c.g = p; c.b = v; break;
            default: c.r = v; c.g = p; c.b = q; break;
        }
    }
    // With hdr set, a v above 1 survives in the channels.
    if (!hdr) {
        c.r = Mathf::Clamp01(c.r);
        c.g = Mathf::Clamp01(c.g);
        c.b = Mathf::Clamp01(c.b);
    }
    return c;
}

bool Color::TryParseHtmlString(std::string_view text, Color& color) {
    if (text.empty()) return false;
    if (text[0] != '#') {
        for (const NamedColor& named : kNamedColors) {
            if (EqualsIgnoreCase(text, named.name)) {
                // Each cast keeps the low 8 bits: 0xffa500 shifted by 8 is 0xffa5, which leaves
                // 0xa5 for green.
                color = Color32(static_cast<std::uint8_t>(named.rgb >> 16), static_cast<std::uint8_t>(named.rgb >> 8),
                                static_cast<std::uint8_t>(named.rgb), 255);
                return true;
            }
        }
        return false;
    }

    std::string_view hex = text.substr(1);
    int digits[8];
    // This check must precede the loop, since it also keeps the index within the eight entries of
    // digits.
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
    for (std::size_t i = 0; i < hex.size(); ++i) {
        digits[i] = HexValue(hex[i]);
        if (digits[i] < 0) return false;
    }
    // Forms without alpha digits keep the preset 255 and come out opaque.
    std::uint8_t channel[4] = {0, 0, 0, 255};
    if (hex.size() <= 4) {
        // Multiplying by 17 doubles the digit: 8 becomes 136, or 0x88, so "#f80" equals "#ff8800".
        for (std::size_t i = 0; i < hex.size(); ++i) channel[i] = static_cast<std::uint8_t>(digits[i] * 17);
    } else {
        for (std::size_t i = 0; i < hex.size() / 2; ++i)
            channel[i] = static_cast<std::uint8_t>(digits[2 * i] * 16 + digits[2 * i + 1]);
    }
    color = Color32(channel[0], channel[1], channel[2], channel[3]);
    return true;
}

std::string Color::ToHtmlStringRGB(const Color& color) {
    // The conversion clamps to [0, 1] first, so a channel of 2.0 prints as FF.
    Color32 c(color);
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", c.r, c.g, c.b);
    return buf;
}

std::string Color::ToHtmlStringRGBA(const Color& color) {
    Color32 c(color);
    char buf[10];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return buf;
}

std::ostream& operator<<(std::ostream& os, const Color& v) {
    char buf[192];
    // Nine significant digits are enough to restore a float exactly.
    std::snprintf(buf, sizeof buf, "RGBA(%.9g, %.9g, %.9g, %.9g)", v.r, v.g, v.b, v.a);
    return os << buf;
}

}  // namespace engine
