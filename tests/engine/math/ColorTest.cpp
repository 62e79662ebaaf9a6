/*
 * Checks colour parsing, formatting, byte conversion, arithmetic, interpolation and HSV conversion
 * against fixed expected values. The tables run in loops under SCOPED_TRACE, so a failure shows
 * the input that caused it. Byte results are compared exactly through Color32, while most float
 * results go through Near with a tolerance. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MathTestUtil.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"

using engine::Color;
using engine::Color32;
using mathtest::Near;

namespace {

struct ParseCase {
    const char* text;
    // Held as bytes so the check can be exact; the parsed float colour is converted to Color32
    // before comparing.
    Color32 expected;
};

TEST(ColorTest, ParsesHtmlStrings) {
    // Short forms double each digit, so "#F0A8" gives ff, 00, aa, 88, and a missing alpha becomes
    // 255. Names match in any letter case. "lime" is full green, while "green" is only 0x80.
    const std::vector<ParseCase> cases = {
        {"#FF0000", {255, 0, 0, 255}},
        {"#00ff80", {0, 255, 128, 255}},
        {"#12345678", {0x12, 0x34, 0x56, 0x78}},
        {"#abc", {0xaa, 0xbb, 0xcc, 255}},
        {"#F0A8", {0xff, 0x00, 0xaa, 0x88}},
        {"#000000", {0, 0, 0, 255}},
        {"red", {255, 0, 0, 255}},
        {"Cyan", {0, 255, 255, 255}},
        {"darkblue", {0, 0, 0xa0, 255}},
        {"lightblue", {0xad, 0xd8, 0xe6, 255}},
        {"purple", {0x80, 0, 0x80, 255}},
        {"yellow", {255, 255, 0, 255}},
        {"lime", {0, 255, 0, 255}},
        {"fuchsia", {255, 0, 255, 255}},
        {"silver", {0xc0, 0xc0, 0xc0, 255}},
        {"grey", {0x80, 0x80, 0x80, 255}},
        {"orange", {0xff, 0xa5, 0, 255}},
        {"brown", {0xa5, 0x2a, 0x2a, 255}},
        {"maroon", {0x80, 0, 0, 255}},
        {"green", {0, 0x80, 0, 255}},
        {"olive", {0x80, 0x80, 0, 255}},
        {"navy", {0, 0, 0x80, 255}},
        {"teal", {0, 0x80, 0x80, 255}},
        {"aqua", {0, 255, 255, 255}},
        {"magenta", {255, 0, 255, 255}},
        {"WHITE", {255, 255, 255, 255}},
        {"black", {0, 0, 0, 255}},
        {"blue", {0, 0, 255, 255}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        Color color;
        // ASSERT leaves the test at once, because the comparison below means nothing if the parse
        // failed.
        ASSERT_TRUE(Color::TryParseHtmlString(c.text, color));
        EXPECT_EQ(Color32(color), c.expected) << Color32(color).ToString();
    }
}

TEST(ColorTest, RejectsMalformedHtmlStrings) {
    // The forms that parse have 3, 4, 6 or 8 digits, so 1, 2, 5, 7 and 9 must fail. Spaces are not
    // trimmed, names must match in full, and "gray" is refused although "grey" parses.
    const std::vector<const char*> bad = {
        "", "#", "#1", "#12", "#12345", "#1234567", "#123456789", "#GGGGGG", "#12 456", "ff0000",
        "# ff0000", "redd", "re", "gray", "#ff00ff ", " red", "0x112233",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // Starts from an unusual value so that any write on failure shows, even a reset to the
        // default colour.
        Color color(0.1f, 0.2f, 0.3f, 0.4f);
        EXPECT_FALSE(Color::TryParseHtmlString(text, color));
        EXPECT_EQ(color, Color(0.1f, 0.2f, 0.3f, 0.4f));  // untouched
    }
}

TEST(ColorTest, HtmlStringRoundTrip) {
    // Upper case only, because the formatter's output is compared as an exact string.
    const std::vector<std::string> hex = {"FF0000FF", "00000000", "12AB34CD", "FFFFFF80", "7F7F7F01"};
    for (const std::string& h : hex) {
        SCOPED_TRACE(h);
        Color c;
        ASSERT_TRUE(Color::TryParseHtmlString("#" + h, c));
        EXPECT_EQ(Color::ToHtmlStringRGBA(c), h);
        // The first six digits are red, green and blue; the RGB form drops alpha.
        EXPECT_EQ(Color::ToHtmlStringRGB(c), h.substr(0, 6));
        Color again;
        ASSERT_TRUE(Color::TryParseHtmlString("#" + Color::ToHtmlStringRGBA(c), again));
        EXPECT_EQ(Color32(again), Color32(c));
    }
    // Out-of-range channels are clamped when formatted.
    EXPECT_EQ(Color::ToHtmlStringRGBA(Color(2.0f, -1.0f, 0.5f, 1.0f)), "FF0080FF");
    // The yellow() constant differs from the HTML name "yellow", which parses to 255, 255, 0.
    EXPECT_EQ(Color::ToHtmlStringRGB(Color::yellow()), "FFEB04");
}

TEST(ColorTest, Color32Conversions) {
    struct Case {
        float in;
        std::uint8_t out;
    };
    // round(clamp01(c) * 255) with halves to even.
    const std::vector<Case> cases = {
        {0.0f, 0}, {1.0f, 255}, {0.5f, 128}, {-0.3f, 0}, {1.7f, 255}, {0.2f, 51}, {0.501f, 128}, {0.498f, 127},
        {2.5f / 255.0f, 2}, {3.5f / 255.0f, 4},
    };
    // Halves show the rounding rule: 0.5 * 255 = 127.5 goes to 128, 2.5 goes down to 2 and 3.5 up
    // to 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // The same input feeds red and alpha, which shows that alpha follows the same rounding and
        // clamping.
        Color32 b(Color(c.in, 0.0f, 0.0f, c.in));
        EXPECT_EQ(b.r, c.out);
        EXPECT_EQ(b.a, c.out);
    }
    Color back = Color32(255, 51, 0, 128);
    EXPECT_TRUE(Near(back, Color(1.0f, 0.2f, 0.0f, 128.0f / 255.0f), 1e-6f));
    // Byte interpolation drops the fraction instead of rounding: halfway from 200 to 255 is 227.5,
    // giving 227, and 255 to 0 gives 127.
    EXPECT_EQ(Color32::Lerp(Color32(0, 100, 200, 255), Color32(10, 0, 255, 0), 0.5f), Color32(5, 50, 227, 127));
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(200, 200, 200, 200), 2.0f), Color32(200, 200, 200, 200));
    // 100 + (200 - 100) * 2 = 300, which must stop at 255 and not wrap round to 44.
    EXPECT_EQ(Color32::LerpUnclamped(Color32(100, 0, 0, 0), Color32(200, 0, 0, 0), 2.0f).r, 255);
    EXPECT_EQ(Color32(1, 2, 3, 4).ToString(), "RGBA(1, 2, 3, 4)");
}

TEST(ColorTest, ArithmeticAndLerp) {
    Color a(0.2f, 0.4f, 0.6f, 1.0f);
    Color b(0.6f, 0.2f, 0.0f, 0.0f);
    EXPECT_TRUE(Near(a + b, Color(0.8f, 0.6f, 0.6f, 1.0f), 1e-6f));
    // Subtraction does not clamp, so red stays at 0.2 - 0.6 = -0.4.
    EXPECT_TRUE(Near(a - b, Color(-0.4f, 0.2f, 0.6f, 1.0f), 1e-6f));
    EXPECT_TRUE(Near(a * b, Color(0.12f, 0.08f, 0.0f, 0.0f), 1e-6f));
    EXPECT_TRUE(Near(a * 0.5f, Color(0.1f, 0.2f, 0.3f, 0.5f), 1e-6f));
    EXPECT_TRUE(Near(a / 2.0f, 0.5f * a, 1e-6f));
    EXPECT_TRUE(Near(Color::Lerp(a, b, 0.5f), Color(0.4f, 0.3f, 0.3f, 0.5f), 1e-6f));
    // A factor of 3 is clamped to 1, and the zero tolerance demands b exactly.
    EXPECT_TRUE(Near(Color::Lerp(a, b, 3.0f), b, 0.0f));
    // Alpha is extrapolated like the other channels: 1 + (0 - 1) * 2 = -1.
    EXPECT_TRUE(Near(Color::LerpUnclamped(a, b, 2.0f), Color(1.0f, 0.0f, -0.6f, -1.0f), 1e-6f));
    EXPECT_EQ(Color(1, 0, 0).a, 1.0f);
    // The default colour is transparent, whereas the three-argument constructor above sets alpha
    // to 1.
    EXPECT_EQ(Color().a, 0.0f);
    EXPECT_EQ(Color::clear(), Color(0, 0, 0, 0));
    EXPECT_EQ(Color::grey(), Color::gray());
    EXPECT_FLOAT_EQ(Color::white().grayscale(), 1.0f);
    EXPECT_FLOAT_EQ(Color(1, 0, 0).grayscale(), 0.299f);
    EXPECT_FLOAT_EQ(Color(0.1f, 0.7f, 0.3f).maxColorComponent(), 0.7f);
    EXPECT_EQ(Color::red().ToString(), "RGBA(1.000, 0.000, 0.000, 1.000)");
    EXPECT_TRUE(Near(Color(0.5f, 0.2f, 0.9f, 0.3f).linear().gamma(), Color(0.5f, 0.2f, 0.9f, 0.3f), 1e-5f));
    // Only the colour channels go through the gamma curve; alpha is kept.
    EXPECT_FLOAT_EQ(Color(0.5f, 0.5f, 0.5f, 0.25f).linear().a, 0.25f);
}

TEST(ColorTest, HsvConversions) {
    struct Case {
        Color rgb;
        float h, s, v;
    };
    // Hue is a fraction of a full turn, so green is 1/3. Colours with equal channels have no hue
    // and report 0. For (0.5, 0.25, 0.25) saturation is (0.5 - 0.25) / 0.5 = 0.5.
    const std::vector<Case> cases = {
        {Color::red(), 0.0f, 1.0f, 1.0f},
        {Color::green(), 1.0f / 3.0f, 1.0f, 1.0f},
        {Color::blue(), 2.0f / 3.0f, 1.0f, 1.0f},
        {Color::cyan(), 0.5f, 1.0f, 1.0f},
        {Color::magenta(), 5.0f / 6.0f, 1.0f, 1.0f},
        {Color(0.5f, 0.25f, 0.25f), 0.0f, 0.5f, 0.5f},
        {Color(0.2f, 0.2f, 0.2f), 0.0f, 0.0f, 0.2f},
        // One colour in the middle of each hue sector.
        {Color(1.0f, 0.5f, 0.0f), 1.0f / 12.0f, 1.0f, 1.0f},
        {Color(0.5f, 1.0f, 0.0f), 3.0f / 12.0f, 1.0f, 1.0f},
        {Color(0.0f, 1.0f, 0.5f), 5.0f / 12.0f, 1.0f, 1.0f},
        {Color(0.0f, 0.5f, 1.0f), 7.0f / 12.0f, 1.0f, 1.0f},
        {Color(0.5f, 0.0f, 1.0f), 9.0f / 12.0f, 1.0f, 1.0f},
        {Color(1.0f, 0.0f, 0.5f), 11.0f / 12.0f, 1.0f, 1.0f},
        {Color::black(), 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rgb.ToString());
        // -1 lies outside every expected value, so an output that is never written fails.
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-6f);
        EXPECT_NEAR(s, c.s, 1e-6f);
        EXPECT_NEAR(v, c.v, 1e-6f);
        // Converts back from the table's values, not from the results above, so each direction is
        // tested by itself. The result has alpha 1.
        EXPECT_TRUE(Near(Color::HSVToRGB(c.h, c.s, c.v), Color(c.rgb.r, c.rgb.g, c.rgb.b, 1.0f), 1e-5f));
    }
    EXPECT_TRUE(Near(Color::HSVToRGB(1.0f, 1.0f, 1.0f), Color::red(), 1e-6f));  // hue wraps
    EXPECT_TRUE(Near(Color::HSVToRGB(0.0f, 0.5f, 2.0f), Color(2.0f, 1.0f, 1.0f), 1e-6f));
    // The last argument turns off values above 1: the (2, 1, 1) of the line before is clamped to
    // (1, 1, 1).
    EXPECT_TRUE(Near(Color::HSVToRGB(0.0f, 0.5f, 2.0f, false), Color(1.0f, 1.0f, 1.0f), 1e-6f));
}

}  // namespace
