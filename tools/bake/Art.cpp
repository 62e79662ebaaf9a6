// Pictures and sounds drawn by code: country flags, interface sprites, effect
// textures and short sounds. Everything is computed from fixed tables, so every
// run writes the same bytes.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/render/PngCodec.h"
#include "tools/bake/Bake.h"

namespace bake {

namespace {

namespace fs = std::filesystem;

// Kept as double because the sound code builds up long phases with it; the pictures need it just
// for the points of the coin's star.
constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------------------
// Colours and pictures

struct Rgb {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
};

Rgb FromBytes(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

Rgb Scale(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }

// Clamps first, so sums that drift slightly past 1 cannot wrap round to a dark byte. A value of
// 0.5 gives 127.5, which rounds to 128.
std::uint8_t ToByte(float v) {
    const float c = std::clamp(v, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(c * 255.0f));
}

// Premultiplied float pixels, y up (row 0 at the bottom, as PngCodec stores it).
class Picture {
public:
    // Pixels start fully transparent. An omitted clear colour is white, because Rgb defaults to 1
    // in its three channels.
    Picture(int width, int height, Rgb clear = {})
        : w_(width), h_(height), px_(static_cast<std::size_t>(width) * height * 4, 0.0f), clear_(clear) {}

    int width() const { return w_; }
    int height() const { return h_; }

    // Paints `colour` over the pixel with the given coverage.
    void Over(int x, int y, Rgb colour, float coverage) {
        // Ordinary "over" blending on premultiplied values: half coverage over a pixel with alpha
        // 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. The position is not checked, so callers must keep x
        // and y inside the picture.
        const float a = std::clamp(coverage, 0.0f, 1.0f);
        if (a <= 0.0f) return;
        float* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
        p[0] = colour.r * a + p[0] * (1.0f - a);
        p[1] = colour.g * a + p[1] * (1.0f - a);
        p[2] = colour.b * a + p[2] * (1.0f - a);
        p[3] = a + p[3] * (1.0f - a);
    }

    // Sets a straight colour and alpha.
    void Set(int x, int y, Rgb colour, float alpha) {
        // Replaces the pixel instead of blending. Alpha is taken as given, so the caller has to
        // keep it between 0 and 1.
        float* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
        p[0] = colour.r * alpha;
        p[1] = colour.g * alpha;
        p[2] = colour.b * alpha;
        p[3] = alpha;
    }

    // Straight RGBA8; fully clear pixels take the clear colour, so filtering
    // at the edges shows no dark fringe.
    engine::PngCodec::Image ToImage() const {
        engine::PngCodec::Image image;
        image.width = w_;
        image.height = h_;
        image.rgba.resize(px_.size());
        for (std::size_t i = 0; i < px_.size(); i += 4) {
            const float a = px_[i + 3];
            const std::uint8_t alpha = ToByte(a);
            // The test uses the rounded byte, not the float. An alpha below about 0.002 counts as
            // clear too, which also keeps zero and tiny values out of the divisions below.
            if (alpha == 0) {
                image.rgba[i] = ToByte(clear_.r);
                image.rgba[i + 1] = ToByte(clear_.g);
                image.rgba[i + 2] = ToByte(clear_.b);
            } else {
                // Dividing by alpha undoes the premultiplication, since the encoded image holds
                // straight colour.
                image.rgba[i] = ToByte(px_[i] / a);
                image.rgba[i + 1] = ToByte(px_[i + 1] / a);
                image.rgba[i + 2] = ToByte(px_[i + 2] / a);
            }
            image.rgba[i + 3] = alpha;
        }
        return image;
    }

private:
    int w_;
    int h_;
    std::vector<float> px_;
    Rgb clear_;
};

// ---------------------------------------------------------------------------
// Signed distances in pixels (negative inside)

struct P {
    float x = 0.0f;
    float y = 0.0f;
};

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

float Circle(P p, P c, float r) { return Length(p.x - c.x, p.y - c.y) - r; }

// hx and hy are half sizes that include the rounded corners. With hx 10, hy 6 and r 1 the centre
// gives qx -9 and qy -5, so the result is -5 - 1 = -6, the distance to the nearest side.
float RoundBox(P p, P c, float hx, float hy, float r) {
    const float qx = std::fabs(p.x - c.x) - hx + r;
    const float qy = std::fabs(p.y - c.y) - hy + r;
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Finds the nearest point on the segment from a to b, with h clamped so that points past an end
// measure to that end; this rounds the caps. a and b must differ, or the division is by zero.
float Capsule(P p, P a, P b, float r) {
    const float px = p.x - a.x, py = p.y - a.y;
    const float bx = b.x - a.x, by = b.y - a.y;
    const float h = std::clamp((px * bx + py * by) / (bx * bx + by * by), 0.0f, 1.0f);
    return Length(px - bx * h, py - by * h) - r;
}

// Takes the smallest distance to an edge, then decides the sign by counting edge crossings, so the
// vertices may run in either direction. Needs at least one vertex and no two equal neighbours,
// since an edge of zero length would divide by zero.
float Polygon(P p, const std::vector<P>& v) {
    float d = (p.x - v[0].x) * (p.x - v[0].x) + (p.y - v[0].y) * (p.y - v[0].y);
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        const float wx = p.x - v[i].x, wy = p.y - v[i].y;
        const float h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        const float bx = wx - ex * h, by = wy - ey * h;
        // Squared distances are compared here, which leaves a single square root for the end.
        d = std::min(d, bx * bx + by * by);
        // The flip happens where a ray from p towards larger x crosses the edge. One end of the
        // height test is inclusive and the other is not, so a vertex exactly level with p is not
        // counted twice.
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = ex * wy > ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// The smaller distance wins, so a point inside either shape is inside the union. Subtract keeps
// the points of a that lie outside b. Near a join the results may not be exact distances, but
// Cover needs precision just within half a pixel of an edge.
float Union(float a, float b) { return std::min(a, b); }
float Subtract(float a, float b) { return std::max(a, -b); }

// Coverage of a pixel by a shape, from the distance at its centre.
float Cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// Eases between 0 and 1 with no slope at either end, so fades show no visible crease: 0.25 gives
// 0.0625 * 2.5, about 0.16. Input outside the range is clamped, and callers rely on that.
float Smooth(float t) {
    const float c = std::clamp(t, 0.0f, 1.0f);
    return c * c * (3.0f - 2.0f * c);
}

using Field = std::function<float(P)>;

// A white picture whose alpha is `alphaAt` at each pixel centre.
Picture WhiteAlpha(int w, int h, const Field& alphaAt) {
    // The clear colour stays at its white default, so the whole image is white and just its alpha
    // varies.
    Picture pic(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            pic.Set(x, y, Rgb{}, std::clamp(alphaAt(P{x + 0.5f, y + 0.5f}), 0.0f, 1.0f));
        }
    }
    return pic;
}

// A white antialiased silhouette of a distance field.
Picture WhiteShape(int w, int h, const Field& distance) {
    return WhiteAlpha(w, h, [&](P p) { return Cover(distance(p)); });
}

// Paints one flat layer over a picture.
void Layer(Picture& pic, Rgb colour, const Field& distance) {
    // Works on top of what is already there, so the order of Layer calls decides which shape hides
    // which.
    for (int y = 0; y < pic.height(); ++y) {
        for (int x = 0; x < pic.width(); ++x) {
            pic.Over(x, y, colour, Cover(distance(P{x + 0.5f, y + 0.5f})));
        }
    }
}

// ---------------------------------------------------------------------------
// Writing files

bool WritePng(const fs::path& file, const Picture& pic, std::string& error) {
    // The folder is made first, so a bake into an empty tree works. The codec's message gets the
    // file path in front, since it is passed on unchanged up to BakeArt.
    if (!MakeFolder(file.parent_path(), error)) return false;
    std::string e;
    if (!engine::PngCodec::EncodeFile(pic.ToImage(), file, e)) {
        error = file.string() + ": " + e;
        return false;
    }
    return true;
}

// The 9-slice sidecar next to a sprite.
bool WriteBorder(const fs::path& png, int border, std::string& error) {
    const std::string b = std::to_string(border);
    fs::path sidecar = png;
    // Replaces the whole ".png" ending, so Rounded.png is paired with Rounded.sprite.json.
    sidecar.replace_extension(".sprite.json");
    return WriteBytes(sidecar, "{\"border\": [" + b + ", " + b + ", " + b + ", " + b + "]}\n", error);
}

// ---------------------------------------------------------------------------
// Flags

enum class Pattern {
    // BakeFlags casts the numbers 0 to 13 to this enum, so the values must run from zero without
    // gaps and agree in count with kPatterns. Reordering them changes which flag number gets which
    // picture.
    HorizontalTricolour,
    VerticalTricolour,
    HorizontalBicolour,
    VerticalBicolour,
    NordicCross,
    Disc,
    Diagonal,
    Canton,
    StarDiamond,
    Chevron,
    Saltire,
    CentredCross,
    HoistBand,
    SunRing,
};
constexpr int kPatterns = 14;

const Rgb kRed = FromBytes(230, 57, 70);
const Rgb kOrange = FromBytes(247, 127, 0);
const Rgb kYellow = FromBytes(252, 201, 30);
const Rgb kGreen = FromBytes(46, 196, 102);
const Rgb kTeal = FromBytes(22, 190, 190);
const Rgb kBlue = FromBytes(33, 118, 220);
const Rgb kNavy = FromBytes(22, 52, 120);
const Rgb kPurple = FromBytes(142, 68, 200);
const Rgb kPink = FromBytes(245, 100, 160);
const Rgb kWhite = FromBytes(250, 250, 245);
const Rgb kDark = FromBytes(35, 35, 45);
const Rgb kSky = FromBytes(120, 210, 250);
const Rgb kLime = FromBytes(160, 220, 60);
const Rgb kCrimson = FromBytes(190, 40, 60);

using Palette = std::array<Rgb, 4>;

// FlagColour reads a palette by position: the first entry is mostly the field or first band, the
// next two the other parts. The fourth is used by the disc of Canton alone, so palettes that
// differ just there give equal pictures for the other patterns, which BakeFlags rejects.
const std::array<Palette, kPatterns> kPalettes = {{
    {kRed, kWhite, kTeal, kYellow},
    {kGreen, kYellow, kPurple, kWhite},
    {kBlue, kWhite, kYellow, kRed},
    {kNavy, kYellow, kWhite, kRed},
    {kOrange, kWhite, kGreen, kBlue},
    {kPurple, kYellow, kWhite, kGreen},
    {kTeal, kWhite, kOrange, kDark},
    {kPink, kWhite, kPurple, kYellow},
    {kYellow, kBlue, kRed, kWhite},
    {kDark, kRed, kYellow, kWhite},
    {kSky, kNavy, kWhite, kYellow},
    {kLime, kDark, kWhite, kRed},
    {kCrimson, kYellow, kNavy, kWhite},
    {kWhite, kRed, kBlue, kGreen},
}};

// FlagColour has many sizes in pixels, such as a disc radius of 18, chosen for a 96 x 64 flag. A
// change here means going through those as well.
constexpr int kFlagW = 96;
constexpr int kFlagH = 64;

// The flag's colour at a point (x right, y up, in pixels).
Rgb FlagColour(Pattern pattern, const Palette& c, float x, float y) {
    const float w = kFlagW, h = kFlagH;
    const float cx = w * 0.5f, cy = h * 0.5f;
    switch (pattern) {
        case Pattern::HorizontalTricolour:
            // y grows upwards, so the first colour is the top band; the borders lie at about 42.7
            // and 21.3.
            return y >= h * 2.0f / 3.0f ? c[0] : y >= h / 3.0f ? c[1] : c[2];
        case Pattern::VerticalTricolour:
            return x < w / 3.0f ? c[0] : x < w * 2.0f / 3.0f ? c[1] : c[2];
        case Pattern::HorizontalBicolour:
            return y >= cy ? c[0] : c[1];
        case Pattern::VerticalBicolour:
            return x < cx ? c[0] : c[1];
        case Pattern::NordicCross: {
            const float vx = 34.0f;
            // The inner cross is tested before the wider one, otherwise the wider one would hide
            // it. At x 40, away from the horizontal bar, the distance is 6, so the pixel falls in
            // the border colour.
            if (std::fabs(x - vx) < 4.0f || std::fabs(y - cy) < 4.0f) return c[2];
            if (std::fabs(x - vx) < 8.0f || std::fabs(y - cy) < 8.0f) return c[1];
            return c[0];
        }
        case Pattern::Disc:
            return Length(x - cx, y - cy) < 18.0f ? c[1] : c[0];
        case Pattern::Diagonal: {
            // Signed distance from the line from bottom left to top right.
            const float d = (x * h - y * w) / Length(w, h);
            // The top left corner gives (0 - 64 * 96) / 115.4, about -53, so the first colour
            // fills the upper left half. The band between the halves is 10 pixels wide.
            if (std::fabs(d) < 5.0f) return c[2];
            return d < 0.0f ? c[0] : c[1];
        }
        case Pattern::Canton: {
            if (x < 42.0f && y >= cy - 4.0f) {
                // The canton spans y 28 to 64. The disc's centre works out as (32 + 64) / 2 - 2 =
                // 46, which is the middle of that span.
                return Length(x - 21.0f, y - (cy + h) * 0.5f + 2.0f) < 7.0f ? c[3] : c[2];
            }
            // Five stripes of 12.8 pixels, numbered 0 to 4 from the bottom. An odd count gives the
            // bottom and the top the same colour.
            const int stripe = static_cast<int>(y / (h / 5.0f));
            return stripe % 2 == 0 ? c[0] : c[1];
        }
        case Pattern::StarDiamond: {
            const float dx = std::fabs(x - cx), dy = std::fabs(y - cy);
            // Square roots pull the sides inwards, which makes a four-pointed star. Its tips are
            // 14 pixels from the centre, but on the diagonal it ends at dx = dy = 3.5, where both
            // roots are 0.5.
            if (std::sqrt(dx / 14.0f) + std::sqrt(dy / 14.0f) < 1.0f) return c[2];
            if (dx / 40.0f + dy / 26.0f < 1.0f) return c[1];
            return c[0];
        }
        case Pattern::Chevron: {
            // The width shrinks linearly from 40 at half height to 0 at the top and bottom edges:
            // at y 16 it is 40 * (1 - 0.5) = 20.
            if (x < 40.0f * (1.0f - std::fabs(y - cy) / cy)) return c[2];
            return y >= cy ? c[0] : c[1];
        }
        case Pattern::Saltire: {
            const float n = Length(w, h);
            const float d1 = std::fabs(x * h - y * w) / n;
            // Replacing y by h - y mirrors the first diagonal, which gives the other arm of the
            // cross.
            const float d2 = std::fabs(x * h - (h - y) * w) / n;
            return (d1 < 6.0f || d2 < 6.0f) ? c[1] : c[0];
        }
        case Pattern::CentredCross: {
            const float dx = std::fabs(x - cx), dy = std::fabs(y - cy);
            return ((dx < 5.0f && dy < 20.0f) || (dy < 5.0f && dx < 20.0f)) ? c[1] : c[0];
        }
        case Pattern::HoistBand: {
            if (x < 28.0f) return c[2];
            const int stripe = static_cast<int>(y / (h / 3.0f));
            return stripe == 1 ? c[1] : c[0];
        }
        case Pattern::SunRing: {
            const float r = Length(x - cx, y - cy);
            // Radii from 7 to 12 match neither test and fall through to the field colour, which
            // separates the disc from the ring.
            if (r < 7.0f) return c[2];
            if (r >= 12.0f && r < 19.0f) return c[1];
            return c[0];
        }
    }
    // Each case above returns, so this is reached just for a value outside the enum.
    return c[0];
}

Picture MakeFlag(Pattern pattern, const Palette& palette) {
    constexpr int kSub = 4;  // 4 x 4 samples a pixel
    Picture pic(kFlagW, kFlagH);
    for (int y = 0; y < kFlagH; ++y) {
        for (int x = 0; x < kFlagW; ++x) {
            // The zeros must be spelled out, because a default Rgb is white and would brighten the
            // sum.
            Rgb sum{0.0f, 0.0f, 0.0f};
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel in both
                    // directions. FlagColour itself has hard edges, so averaging these 16 samples
                    // is what smooths them.
                    const Rgb c = FlagColour(pattern, palette, x + (sx + 0.5f) / kSub, y + (sy + 0.5f) / kSub);
                    sum.r += c.r;
                    sum.g += c.g;
                    sum.b += c.b;
                }
            }
            Rgb colour = Scale(sum, 1.0f / (kSub * kSub));
            // Darkens a one-pixel frame, so a pale flag still stands out from a pale background.
            if (x == 0 || y == 0 || x == kFlagW - 1 || y == kFlagH - 1) colour = Scale(colour, 0.68f);
            pic.Set(x, y, colour, 1.0f);
        }
    }
    return pic;
}

bool BakeFlags(const fs::path& resources, std::string& error) {
    constexpr int kFlags = 42;
    std::vector<std::vector<std::uint8_t>> made;
    for (int k = 0; k < kFlags; ++k) {
        const int pattern = k % kPatterns;
        // Three rounds of the 14 patterns make the 42 flags, and each round moves the palette on
        // by 5. Flag index 20 is pattern 6 in round 1 and takes palette 11. As 5 and 14 share no
        // factor, a pattern would meet a palette again only after 14 rounds.
        const int palette = (pattern + (k / kPatterns) * 5) % kPatterns;
        const Picture pic = MakeFlag(static_cast<Pattern>(pattern), kPalettes[palette]);
        std::vector<std::uint8_t> pixels = pic.ToImage().rgba;
        for (std::size_t i = 0; i < made.size(); ++i) {
            // Guards against table edits that make two flags look alike. The check comes before
            // the write, so the duplicate is not saved, though flags from earlier turns are
            // already on disk.
            if (made[i] == pixels) {
                error = "CountryFlag" + std::to_string(k + 1) + " is the same picture as CountryFlag" +
                        std::to_string(i + 1);
                return false;
            }
        }
        made.push_back(std::move(pixels));
        const fs::path file = resources / "CountryFlag" / ("CountryFlag" + std::to_string(k + 1) + ".png");
        if (!WritePng(file, pic, error)) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Interface sprites

// A rounded rectangle filling a w x h picture, shrunk by `inset`.
float RoundedRect(P p, float w, float h, float radius, float inset) {
    // The inset comes off the radius too, which keeps the corners concentric: with radius 20, an
    // inset of 4 gives half sizes of 28 and a radius of 16. The inset should not exceed the
    // radius.
    return RoundBox(p, P{w * 0.5f, h * 0.5f}, w * 0.5f - inset, h * 0.5f - inset, radius - inset);
}

// A downward map pin: a round head with a hole and a point at the bottom.
float MarkerShape(P p) {
    const P c{32.0f, 40.0f};
    const P tip{32.0f, 4.0f};
    const float r = 20.0f;
    const float dist = c.y - tip.y;
    const float angle = std::acos(r / dist);  // between the downward axis and a tangent point
    // With r 20 and dist 36 the angle is about 56 degrees, which puts the tangent points near
    // (15.4, 28.9) and (48.6, 28.9). The straight sides therefore run into the round head without
    // a corner.
    const P left{c.x - r * std::sin(angle), c.y - r * std::cos(angle)};
    const P right{c.x + r * std::sin(angle), c.y - r * std::cos(angle)};
    const float body = Union(Circle(p, c, r), Polygon(p, {tip, right, c, left}) - 0.0f);
    // The hole is cut last, because the polygon reaches up to the head's centre and would
    // otherwise fill part of it.
    return Subtract(body, Circle(p, c, 8.0f));
}

// A hand with its index finger pointing up.
float HandShape(P p) {
    float d = Capsule(p, P{42.0f, 50.0f}, P{42.0f, 85.0f}, 8.5f);                      // index finger
    d = Union(d, RoundBox(p, P{50.0f, 36.0f}, 22.0f, 18.0f, 10.0f));                    // palm
    d = Union(d, Capsule(p, P{35.0f, 32.0f}, P{21.0f, 48.0f}, 7.5f));                   // thumb
    const float folded = Union(Union(Capsule(p, P{56.0f, 44.0f}, P{56.0f, 55.0f}, 7.0f),
                                     Capsule(p, P{67.0f, 42.0f}, P{67.0f, 52.5f}, 6.5f)),
                               Capsule(p, P{76.5f, 36.0f}, P{76.5f, 48.5f}, 6.0f));
    // Neighbouring fingers overlap: the first reaches x 63 and the second starts at 60.5. They
    // would melt into one block without the narrow cuts that follow, so the cuts must come after
    // this union.
    d = Union(d, folded);
    // Thin gaps between the folded fingers.
    const float gaps = Union(Capsule(p, P{62.2f, 47.0f}, P{62.2f, 66.0f}, 0.8f),
                             Capsule(p, P{72.3f, 40.0f}, P{72.3f, 62.0f}, 0.8f));
    d = Subtract(d, gaps);
    // The sleeve cuff, with a gap below the palm.
    d = Subtract(d, RoundBox(p, P{50.0f, 16.0f}, 30.0f, 1.6f, 0.0f));
    // The cuff covers y 2 to 14 and the palm starts at 18, so a 4-pixel gap stays between them.
    d = Union(d, RoundBox(p, P{50.0f, 8.0f}, 19.0f, 6.0f, 2.5f));
    return d;
}

float CrownShape(P p) {
    const std::vector<P> body = {{9.0f, 9.0f},   {55.0f, 9.0f},  {58.0f, 34.0f}, {45.0f, 21.0f},
                                 {32.0f, 38.0f}, {19.0f, 21.0f}, {6.0f, 34.0f}};
    // Subtracting 1.5 from the distance grows the outline by that much and rounds its corners.
    float d = Polygon(p, body) - 1.5f;
    // The three balls are centred 3.5 pixels above the three points of the zigzag. The middle one
    // tops out at y 46, inside the 48-pixel picture.
    d = Union(d, Circle(p, P{6.0f, 37.5f}, 4.5f));
    d = Union(d, Circle(p, P{32.0f, 41.5f}, 4.5f));
    d = Union(d, Circle(p, P{58.0f, 37.5f}, 4.5f));
    d = Union(d, RoundBox(p, P{32.0f, 7.0f}, 25.0f, 4.0f, 2.0f));
    // A groove above the band and three jewels as holes.
    d = Subtract(d, RoundBox(p, P{32.0f, 12.5f}, 30.0f, 0.9f, 0.0f));
    // The jewels are cut after all parts are joined, since a later union could fill them again.
    d = Subtract(d, Circle(p, P{32.0f, 21.0f}, 3.5f));
    d = Subtract(d, Circle(p, P{19.0f, 17.5f}, 2.5f));
    d = Subtract(d, Circle(p, P{45.0f, 17.5f}, 2.5f));
    return d;
}

// The initialisers in BakeInterface rely on this order: base, dark, light.
struct RibbonColours {
    Rgb base;
    Rgb dark;
    Rgb light;
};

// A hanging banner with a swallowtail, a rod across the top and a round emblem.
Picture MakeRibbon(const RibbonColours& c) {
    const std::vector<P> body = {{11.0f, 73.0f}, {53.0f, 73.0f}, {53.0f, 5.0f}, {32.0f, 19.0f}, {11.0f, 5.0f}};
    // The outermost layer is dark, so the clear pixels take the same colour and filtering blends
    // the edge into its own rim.
    Picture pic(64, 80, c.dark);
    const auto outer = [&](P p) { return Polygon(p, body) - 1.0f; };
    Layer(pic, c.dark, outer);
    // Adding to the distance shrinks the shape. The dark layer was grown by 1 and this one is
    // pulled in by 2.5, which leaves a dark rim 3.5 pixels wide.
    Layer(pic, c.base, [&](P p) { return Polygon(p, body) + 2.5f; });
    Layer(pic, c.light, [&](P p) { return Subtract(Polygon(p, body) + 2.5f, RoundBox(p, P{24.0f, 40.0f}, 10.5f, 40.0f, 0.0f)); });
    Layer(pic, c.base, [&](P p) { return Subtract(Polygon(p, body) + 2.5f, RoundBox(p, P{20.0f, 40.0f}, 12.0f, 40.0f, 0.0f)); });
    Layer(pic, c.dark, [&](P p) { return Circle(p, P{32.0f, 47.0f}, 12.0f); });
    Layer(pic, c.light, [&](P p) { return Circle(p, P{32.0f, 47.0f}, 9.5f); });
    Layer(pic, c.base, [&](P p) {
        const float dx = std::fabs(p.x - 32.0f), dy = std::fabs(p.y - 47.0f);
        // This value is not a distance in pixels. The factor 4 sets how quickly Cover fades it
        // across the star's edge.
        return (std::sqrt(dx / 8.0f) + std::sqrt(dy / 8.0f) - 1.0f) * 4.0f;
    });
    // The rod is painted last, so it hides the top edge of the cloth.
    Layer(pic, c.dark, [&](P p) { return RoundBox(p, P{32.0f, 74.5f}, 28.5f, 4.5f, 3.0f); });
    Layer(pic, c.base, [&](P p) { return RoundBox(p, P{32.0f, 75.0f}, 26.5f, 2.5f, 2.0f); });
    return pic;
}

Picture MakePlayerCard() {
    const Rgb orange = FromBytes(255, 140, 40);
    const Rgb light = FromBytes(255, 222, 170);
    Picture pic(64, 64, orange);
    Layer(pic, orange, [](P p) { return RoundedRect(p, 64, 64, 20, 0); });
    Layer(pic, light, [](P p) { return Subtract(RoundedRect(p, 64, 64, 20, 4), RoundedRect(p, 64, 64, 20, 7)); });
    return pic;
}

bool BakeInterface(const fs::path& resources, std::string& error) {
    const fs::path ui = resources / "UI";

    const fs::path rounded = ui / "Rounded.png";
    if (!WritePng(rounded, WhiteShape(64, 64, [](P p) { return RoundedRect(p, 64, 64, 20, 0); }), error)) return false;
    // A border of 24 is larger than the corner radius of 20, so the curves stay in the corner
    // slices and a plain 16-pixel middle is left to stretch.
    if (!WriteBorder(rounded, 24, error)) return false;

    const fs::path pill = ui / "Pill.png";
    // A radius of half the size turns the square into a circle. The border of 31 then leaves just
    // 2 pixels in the middle to stretch, so the ends remain round.
    if (!WritePng(pill, WhiteShape(64, 64, [](P p) { return RoundedRect(p, 64, 64, 32, 0); }), error)) return false;
    if (!WriteBorder(pill, 31, error)) return false;

    // The radius stops half a pixel short of the picture's edge, which leaves room for the
    // antialiased rim.
    if (!WritePng(ui / "Circle.png", WhiteShape(64, 64, [](P p) { return Circle(p, P{32, 32}, 31.5f); }), error)) {
        return false;
    }
    if (!WritePng(ui / "Ring.png", WhiteShape(64, 64, [](P p) {
                      return Subtract(Circle(p, P{32, 32}, 31.5f), Circle(p, P{32, 32}, 25.5f));
                  }), error)) {
        return false;
    }
    if (!WritePng(ui / "Arrow.png", WhiteShape(64, 64, [](P p) {
                      // Drawn pointing up, with a notch at y 24 in the tail. Growing it by 3.5
                      // rounds the corners and still keeps it inside the picture.
                      return Polygon(p, {{32.0f, 56.0f}, {56.0f, 11.0f}, {32.0f, 24.0f}, {8.0f, 11.0f}}) - 3.5f;
                  }), error)) {
        return false;
    }
    if (!WritePng(ui / "Marker.png", WhiteShape(64, 64, MarkerShape), error)) return false;
    if (!WritePng(ui / "Hand.png", WhiteShape(96, 96, HandShape), error)) return false;
    if (!WritePng(ui / "Crown.png", WhiteShape(64, 48, CrownShape), error)) return false;
    if (!WritePng(ui / "Halo.png", WhiteAlpha(256, 256, [](P p) {
                      // t falls from about 1 in the middle to 0 at 127 pixels, so the glow is gone
                      // before the picture ends. Halfway, at t 0.5, the alpha is 0.5 * 0.85 =
                      // 0.425.
                      const float t = std::clamp(1.0f - Length(p.x - 128.0f, p.y - 128.0f) / 127.0f, 0.0f, 1.0f);
                      return Smooth(t) * (0.7f + 0.3f * t);
                  }), error)) {
        return false;
    }
    if (!WritePng(ui / "Shine.png", WhiteAlpha(128, 32, [](P p) {
                      // Distance across a band leaning right, then a soft core and a faint wing.
                      const float d = (p.x - 64.0f) - (p.y - 16.0f) * 0.6f;
                      const float core = std::exp(-(d / 7.0f) * (d / 7.0f));
                      const float wing = 0.35f * std::exp(-(d / 18.0f) * (d / 18.0f));
                      // Fades the last 12 pixels at the left and right edges, so the band is not
                      // cut off there.
                      const float ends = Smooth((64.0f - std::fabs(p.x - 64.0f)) / 12.0f);
                      // The larger of the two is used, so their sum cannot exceed 1. The core
                      // leads near the middle and the wing further out: at d 10 they are about
                      // 0.13 and 0.26.
                      return std::max(core, wing) * ends;
                  }), error)) {
        return false;
    }

    const RibbonColours gold{FromBytes(255, 196, 38), FromBytes(214, 138, 18), FromBytes(255, 234, 140)};
    const RibbonColours silver{FromBytes(198, 207, 220), FromBytes(132, 144, 164), FromBytes(242, 246, 252)};
    const RibbonColours bronze{FromBytes(214, 128, 66), FromBytes(156, 84, 40), FromBytes(242, 184, 132)};
    if (!WritePng(ui / "RankGold.png", MakeRibbon(gold), error)) return false;
    if (!WritePng(ui / "RankSilver.png", MakeRibbon(silver), error)) return false;
    if (!WritePng(ui / "RankBronze.png", MakeRibbon(bronze), error)) return false;

    const fs::path card = ui / "PlayerCard.png";
    if (!WritePng(card, MakePlayerCard(), error)) return false;
    return WriteBorder(card, 24, error);
}

// ---------------------------------------------------------------------------
// Effect textures

bool BakeEffects(const fs::path& resources, std::string& error) {
    const fs::path fx = resources / "FX";
    if (!WritePng(fx / "Star.png", WhiteAlpha(32, 32, [](P p) {
                      const float dx = std::fabs(p.x - 16.0f), dy = std::fabs(p.y - 16.0f);
                      const float q = std::sqrt(dx / 15.5f) + std::sqrt(dy / 15.5f);
                      // The factor 4 makes the star solid where q is 0.75 or less and fades it out
                      // between there and 1.
                      const float spikes = Smooth((1.0f - q) * 4.0f);
                      const float r = Length(dx, dy);
                      const float glow = 0.85f * std::exp(-(r / 5.0f) * (r / 5.0f));
                      return std::max(spikes, glow);
                  }), error)) {
        return false;
    }
    if (!WritePng(fx / "Puff.png", WhiteAlpha(32, 32, [](P p) {
                      const float r = Length(p.x - 16.0f, p.y - 16.0f) / 15.5f;
                      // The puff is solid while r is at most 0.375, about 5.8 pixels, and then
                      // fades to nothing at 15.5. Smooth clamps the values above 1 that the factor
                      // produces.
                      return Smooth((1.0f - r) * 1.6f);
                  }), error)) {
        return false;
    }
    // The piece is 20 x 12 pixels, and the empty margin around it leaves room for filtering.
    return WritePng(fx / "Confetti.png",
                    WhiteShape(32, 32, [](P p) { return RoundBox(p, P{16.0f, 16.0f}, 10.0f, 6.0f, 1.0f); }), error);
}

// ---------------------------------------------------------------------------
// Sounds

constexpr int kRate = 22050;

void PutU16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

// Writes the lowest byte first, as WAV requires, whatever the byte order of the machine. The rate
// 22050 is 0x5622 and comes out as 22 56 00 00.
void PutU32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Scales the samples to the given peak and writes 16-bit PCM mono.
bool WriteWav(const fs::path& file, std::vector<double> samples, double peak, std::string& error) {
    double top = 0.0;
    for (double v : samples) top = std::max(top, std::fabs(v));
    // Silence, or an empty list, has no peak to scale by. The factor 0 then avoids a division by
    // zero and leaves the file silent.
    const double k = top > 0.0 ? peak / top : 0.0;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string s;
    s += "RIFF";
    // The size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header, then the samples.
    PutU32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    PutU32(s, 16);
    PutU16(s, 1);          // PCM
    PutU16(s, 1);          // mono
    PutU32(s, kRate);
    PutU32(s, kRate * 2);  // bytes a second
    PutU16(s, 2);          // block alignment
    PutU16(s, 16);         // bits a sample
    s += "data";
    PutU32(s, dataBytes);
    for (double v : samples) {
        // With a peak of 0.6 the loudest sample lands at 19660 of 32767. Clamping covers a peak
        // above 1, which would otherwise overflow 16 bits.
        const long q = std::lround(std::clamp(v * k, -1.0, 1.0) * 32767.0);
        // Going through the signed type keeps the two's complement bits, so -1 is stored as
        // 0xFFFF.
        PutU16(s, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    return WriteBytes(file, s, error);
}

// Fades the first and last few milliseconds so the sound starts and ends without a click.
void Fade(std::vector<double>& s, double inSeconds, double outSeconds) {
    const std::size_t in = static_cast<std::size_t>(inSeconds * kRate);
    const std::size_t out = static_cast<std::size_t>(outSeconds * kRate);
    // A fade of zero length skips the loop and with it the division by zero. The second test stops
    // the fade at the end of a sound that is shorter than it.
    for (std::size_t i = 0; i < in && i < s.size(); ++i) s[i] *= static_cast<double>(i) / in;
    // Counts back from the last sample, which becomes exactly 0.
    for (std::size_t i = 0; i < out && i < s.size(); ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / out;
}

// One struck bell tone: a few partials, each fading away exponentially.
void AddBellTone(std::vector<double>& s, double start, double frequency) {
    struct Partial {
        // ratio multiplies the base frequency, and decay is the time in seconds in which the
        // partial falls to about 37 percent.
        double ratio, amplitude, decay;
    };
    const Partial partials[] = {{1.0, 1.0, 0.55}, {2.0, 0.42, 0.30}, {3.0, 0.16, 0.17}, {4.16, 0.07, 0.10}};
    // A start past the end of the buffer adds nothing, since the loop below does not run.
    const std::size_t from = static_cast<std::size_t>(start * kRate);
    const double attack = 0.004;
    for (std::size_t i = from; i < s.size(); ++i) {
        const double t = static_cast<double>(i - from) / kRate;
        // Rises from 0 to 1 over 4 ms, so a tone that starts in the middle of the sound does not
        // click.
        const double env = std::min(1.0, t / attack);
        double v = 0.0;
        for (const Partial& p : partials) {
            v += p.amplitude * std::exp(-t / p.decay) * std::sin(2.0 * kPi * frequency * p.ratio * t);
        }
        // Adds to the buffer instead of overwriting it, so the second tone sounds over the ringing
        // of the first. The sum may pass 1, which WriteWav scales down later.
        s[i] += env * v;
    }
}

std::vector<double> MakeBell() {
    std::vector<double> s(static_cast<std::size_t>(1.2 * kRate), 0.0);
    AddBellTone(s, 0.0, 659.25);   // ding (E5)
    AddBellTone(s, 0.42, 523.25);  // dong (C5)
    // No fade in is needed, as the attack of the first tone already starts at zero. The second
    // tone is still audible when the buffer ends, so the fade out has to close it.
    Fade(s, 0.0, 0.08);
    return s;
}

std::vector<double> MakeKick() {
    std::vector<double> s(static_cast<std::size_t>(0.15 * kRate), 0.0);
    double phase = 0.0;
    // The fixed seed makes the noise, and so the file, the same on every run.
    std::uint32_t noise = 0x2545F491u;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = 48.0 + 120.0 * std::exp(-t / 0.025);  // falling pitch
        // The phase is summed step by step because the pitch changes. Taking sin(2 * pi * f * t)
        // with a moving f would bend the pitch further than f says.
        phase += 2.0 * kPi * f / kRate;
        // Unsigned arithmetic wraps at 32 bits, and the generator depends on that.
        noise = noise * 1664525u + 1013904223u;
        // Uses the upper 24 bits: dividing by 2^23 gives 0 up to just under 2, and taking off 1
        // centres it around zero.
        const double n = static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
        // The tone dies away over 50 ms and the noise over 4 ms, so the noise is heard just as the
        // click of the impact.
        s[i] = std::exp(-t / 0.05) * std::sin(phase) + 0.3 * std::exp(-t / 0.004) * n;
    }
    Fade(s, 0.001, 0.015);
    return s;
}

std::vector<double> MakeWhistle() {
    std::vector<double> s(static_cast<std::size_t>(0.4 * kRate), 0.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double u = t / 0.4;
        // Most of the rise comes early: halfway through, at u 0.5, it has already reached 0.75.
        const double rise = 1.0 - (1.0 - u) * (1.0 - u);  // eases out
        // Climbs from 1300 to 2300 Hz, with a wobble of 35 Hz either way seven times a second.
        const double f = 1300.0 + 1000.0 * rise + 35.0 * std::sin(2.0 * kPi * 7.0 * t);
        phase += 2.0 * kPi * f / kRate;
        s[i] = std::sin(phase) + 0.15 * std::sin(2.0 * phase);
    }
    Fade(s, 0.03, 0.07);
    return s;
}

bool BakeSounds(const fs::path& resources, std::string& error) {
    const fs::path sounds = resources / "Sounds";
    // The calls are chained, so the first failure stops the rest and its message is the one left
    // in error.
    return WriteWav(sounds / "Bell.wav", MakeBell(), 0.6, error) &&
           WriteWav(sounds / "Kick.wav", MakeKick(), 0.6, error) &&
           WriteWav(sounds / "Whistle.wav", MakeWhistle(), 0.5, error);
}

// ---------------------------------------------------------------------------
// Image text glyphs: one picture per character (digits, comma, period, plus,
// minus) in three themes. Punctuation is drawn around the picture's middle,
// which the glyph places on the baseline.

constexpr int kGlyphW = 64;
constexpr int kMarkW = 32;
constexpr int kGlyphH = 96;

// Seven segments a to g of a digit box (x 16..48, y 12..84, middle at 48).
const std::array<std::array<P, 2>, 7> kSegments = {{
    {{{16, 84}, {48, 84}}},  // a top
    {{{48, 84}, {48, 48}}},  // b upper right
    {{{48, 48}, {48, 12}}},  // c lower right
    {{{16, 12}, {48, 12}}},  // d bottom
    {{{16, 12}, {16, 48}}},  // e lower left
    {{{16, 48}, {16, 84}}},  // f upper left
    {{{16, 48}, {48, 48}}},  // g middle
}};
// Each letter picks a stroke from kSegments by its distance from 'a', so only a to g may appear.
// The digit 4, "bcfg", is the two right strokes, the upper left and the middle.
const std::array<const char*, 10> kDigitSegments = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                                    "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};

// Characters in CharacterType order.
constexpr int kGlyphChars = 14;
// These follow the ten digits. kDots and kGlyphNames are indexed by the same numbers, so their
// rows must be kept in step.
constexpr int kComma = 10, kPeriod = 11, kPlus = 12, kMinus = 13;

int GlyphWidth(int c) { return c == kComma || c == kPeriod ? kMarkW : kGlyphW; }

// The shape of a character drawn with strokes of radius r (a slant shears it).
float StrokeGlyph(int c, P p, float r, float slant) {
    // Moves the sample point instead of the shape. At y 84 a slant of 0.18 looks 6.5 pixels
    // further left, so the glyph's top leans right, while its middle row stays in place.
    p.x -= (p.y - kGlyphH * 0.5f) * slant;
    // Larger than any real distance here, so the first Union replaces it.
    float d = 1e9f;
    if (c < 10) {
        for (const char* seg = kDigitSegments[static_cast<std::size_t>(c)]; *seg != '\0'; ++seg) {
            const auto& s = kSegments[static_cast<std::size_t>(*seg - 'a')];
            // Neighbouring segments share an end point, so their round caps join without a gap.
            d = Union(d, Capsule(p, s[0], s[1], r));
        }
    } else if (c == kPlus) {
        d = Union(Capsule(p, {18, 48}, {46, 48}, r), Capsule(p, {32, 34}, {32, 62}, r));
    } else if (c == kMinus) {
        d = Capsule(p, {18, 48}, {46, 48}, r);
    } else if (c == kPeriod) {
        d = Circle(p, {16, 54}, r + 1.5f);
    } else {
        // The comma is the period's dot with a thinner tail running down to the left.
        d = Union(Circle(p, {16, 54}, r + 1.5f), Capsule(p, {18, 52}, {11, 36}, r * 0.7f));
    }
    return d;
}

// 5 x 7 dot font, rows from the top.
const std::array<std::array<const char*, 7>, kGlyphChars> kDots = {{
    {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."},
    {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."},
    {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"},
    {"####.", "....#", "....#", ".###.", "....#", "....#", "####."},
    {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."},
    {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."},
    {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."},
    {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."},
    {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."},
    {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."},
    {"", "", "", "", "", "", ""},
    {"", "", "", "", "", "", ""},
    {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."},
    {".....", ".....", ".....", "#####", ".....", ".....", "....."},
}};

// The dot font's cells: 10 pixels apart, 8 wide, the bottom row at y 14.
float DotGlyph(int c, P p) {
    float d = 1e9f;
    // Half sizes of 4.5 make a dot 9 pixels wide, which leaves 1 pixel between dots that are 10
    // apart.
    auto cell = [&](float cx, float cy) { d = Union(d, RoundBox(p, {cx, cy}, 4.5f, 4.5f, 1.5f)); };
    // The two marks are handled before the table is read, because their rows in kDots are empty.
    if (c == kPeriod) {
        cell(16, 52);
    } else if (c == kComma) {
        cell(16, 54);
        cell(12, 42);
    } else {
        const auto& rows = kDots[static_cast<std::size_t>(c)];
        for (int row = 0; row < 7; ++row) {
            // The check for the terminator comes before the comparison, so a row shorter than 5
            // characters is not read past its end.
            for (int col = 0; col < 5 && rows[static_cast<std::size_t>(row)][col] != '\0'; ++col) {
                // Columns run from x 12 to 52. Row 0 is the top one at y 74, so the row number is
                // subtracted to turn the table the right way up.
                if (rows[static_cast<std::size_t>(row)][col] == '#') cell(12.0f + col * 10.0f, 74.0f - row * 10.0f);
            }
        }
    }
    return d;
}

// t 0 gives a and t 1 gives b. t is not clamped, so callers pass a value in that range.
Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Theme01: gold strokes with a dark brown rim. Theme02: a cyan neon line in a
// soft glow, slanted. Theme03: pink dots with a dark rim.
Picture MakeGlyph(int theme, int c) {
    const int w = GlyphWidth(c);
    Picture pic(w, kGlyphH);
    auto at = [](int x, int y) { return P{x + 0.5f, y + 0.5f}; };
    for (int y = 0; y < kGlyphH; ++y) {
        for (int x = 0; x < w; ++x) {
            const P p = at(x, y);
            const float up = static_cast<float>(y) / kGlyphH;
            if (theme == 1) {
                // The stroke radius of 7 and the 3.5 rim reach y 94.5 above the top segment at 84,
                // just inside the 96 rows.
                const float d = StrokeGlyph(c, p, 7.0f, 0.0f);
                pic.Over(x, y, FromBytes(92, 50, 18), Cover(d - 3.5f));
                pic.Over(x, y, Mix(FromBytes(240, 150, 20), FromBytes(255, 236, 120), up), Cover(d));
                // Adding 4.5 thins the stroke to a radius of 2.5, which gives a narrow highlight
                // along its middle.
                pic.Over(x, y, FromBytes(255, 252, 220), Cover(d + 4.5f) * 0.6f);
            } else if (theme == 2) {
                const float d = StrokeGlyph(c, p, 3.5f, 0.18f);
                // Inside the stroke the distance counts as 0 and the glow is at its full 0.55. At
                // 5 pixels outside it has dropped to about 0.2.
                const float glow = std::exp(-std::max(d, 0.0f) / 5.0f) * 0.55f;
                pic.Over(x, y, FromBytes(40, 120, 255), glow);
                pic.Over(x, y, FromBytes(90, 240, 255), Cover(d));
                pic.Over(x, y, FromBytes(235, 255, 255), Cover(d + 2.0f));
            } else {
                const float d = DotGlyph(c, p);
                // The rim grows each dot by 2.5 pixels, more than the gap between dots, so the
                // rims of neighbours merge into one dark backing.
                pic.Over(x, y, FromBytes(60, 16, 40), Cover(d - 2.5f));
                pic.Over(x, y, Mix(FromBytes(220, 40, 110), FromBytes(255, 140, 190), up), Cover(d));
            }
        }
    }
    return pic;
}

// Indexed by the same character number as MakeGlyph, so a changed order would save pictures under
// the wrong names.
const std::array<const char*, kGlyphChars> kGlyphNames = {"0", "1", "2",     "3",      "4",    "5",    "6",
                                                           "7", "8", "9", "Comma", "Period", "Plus", "Minus"};

bool BakeImageTextGlyphs(const fs::path& resources, std::string& error) {
    for (int theme = 1; theme <= 3; ++theme) {
        const fs::path folder = resources / "ImageText" / ("Theme0" + std::to_string(theme));
        for (int c = 0; c < kGlyphChars; ++c) {
            if (!WritePng(folder / (std::string(kGlyphNames[static_cast<std::size_t>(c)]) + ".png"),
                          MakeGlyph(theme, c), error)) {
                return false;
            }
        }
    }
    return true;
}

// A gold coin for the currency effects: a rim, a face lit from the top left
// and an embossed star.
Picture MakeCoin() {
    constexpr int kSize = 64;
    Picture pic(kSize, kSize);
    const P c{32, 32};
    std::vector<P> star;
    for (int i = 0; i < 10; ++i) {
        const double a = kPi * 0.5 + i * kPi / 5.0;
        // Even points use the outer radius and odd ones the inner, 36 degrees apart and starting
        // straight up, which gives a five-pointed star.
        const float r = i % 2 == 0 ? 15.0f : 6.5f;
        star.push_back({32.0f + r * static_cast<float>(std::cos(a)), 31.0f + r * static_cast<float>(std::sin(a))});
    }
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const P p{x + 0.5f, y + 0.5f};
            // Grows towards the top left: at that edge of the face the value is about 0.5 + 35 /
            // 80 = 0.94, and at the opposite edge about 0.06.
            const float light = std::clamp(0.5f + ((p.y - c.y) - (p.x - c.x)) / 80.0f, 0.0f, 1.0f);
            pic.Over(x, y, FromBytes(150, 88, 10), Cover(Circle(p, c, 30.0f)));
            pic.Over(x, y, Mix(FromBytes(235, 150, 20), FromBytes(255, 225, 90), light), Cover(Circle(p, c, 25.0f)));
            // The darker star is one pixel larger and painted first, so it shows as an outline
            // around the bright one.
            pic.Over(x, y, FromBytes(200, 120, 15), Cover(Polygon(p, star) - 1.0f) * 0.9f);
            pic.Over(x, y, FromBytes(255, 240, 150), Cover(Polygon(p, star)));
            pic.Over(x, y, FromBytes(255, 255, 235), Cover(Circle(p, {22, 44}, 4.0f)) * 0.7f);
        }
    }
    return pic;
}

// A cut gem for the currency effects: a crown and a pavilion in three shades
// of cyan with a dark rim.
Picture MakeGem() {
    constexpr int kSize = 64;
    Picture pic(kSize, kSize);
    const std::vector<P> outline = {{6, 40}, {18, 54}, {46, 54}, {58, 40}, {32, 8}};
    const std::vector<P> crown = {{10, 40}, {20, 51}, {44, 51}, {54, 40}};
    const std::vector<P> left = {{10, 40}, {32, 12}, {26, 40}};
    const std::vector<P> table = {{22, 40}, {28, 51}, {36, 51}, {42, 40}};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const P p{x + 0.5f, y + 0.5f};
            pic.Over(x, y, FromBytes(12, 60, 96), Cover(Polygon(p, outline)));
            // Pulling the outline in by 3 leaves the dark layer below visible as the rim.
            pic.Over(x, y, FromBytes(40, 170, 230), Cover(Polygon(p, outline) + 3.0f));
            // The facets are pulled in by 1, so the shade below shows as thin lines between them.
            // Their order matters: table lies inside crown and has to be painted after it.
            pic.Over(x, y, FromBytes(120, 225, 255), Cover(Polygon(p, crown) + 1.0f));
            pic.Over(x, y, FromBytes(80, 200, 245), Cover(Polygon(p, left) + 1.0f));
            pic.Over(x, y, FromBytes(215, 250, 255), Cover(Polygon(p, table) + 1.0f));
        }
    }
    return pic;
}

}  // namespace

bool BakeArt(const fs::path& assets, std::string& error) {
    const fs::path resources = assets / "resources";
    // Steps run from left to right and stop at the first failure, leaving its message in error.
    // Files written before that stay on disk.
    return BakeFlags(resources, error) && BakeInterface(resources, error) && BakeEffects(resources, error) &&
           BakeSounds(resources, error) && BakeImageTextGlyphs(resources, error) &&
           WritePng(resources / "UI" / "Coin.png", MakeCoin(), error) &&
           WritePng(resources / "UI" / "Gem.png", MakeGem(), error);
}

}  // namespace bake
