/*
 * Checks the component-wise vector and colour helpers against hand-worked values, then the setters
 * that change one channel of a UI graphic. The arithmetic tests need no engine world, while the
 * setter test uses one to create and destroy an image. Integer cases pin down rounding and signs,
 * and the colour cases pin down what happens to alpha when it is left out.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Nimbrel/Util/Extensions/ColorExtensions.h"
#include "Nimbrel/Util/Extensions/VectorExtensions.h"
#include "engine/ui/Image.h"
#include "support/TestWorld.h"

using namespace engine;
using Velmora::Util::ColorExtensions;
using Velmora::Util::VectorExtensions;

namespace {

TEST(VectorExtensionsTest, ComponentArithmeticAndBezier) {
    EXPECT_EQ(VectorExtensions::Multiply(Vector3(1, 2, 3), Vector3(2, 3, 4)), Vector3(2, 6, 12));
    // Integer division drops the fraction toward zero, so -7 / 2 is -3 and not -4.
    EXPECT_EQ(VectorExtensions::Divide(Vector2Int(-7, 7), Vector2Int(2, 2)), Vector2Int(-3, 3));
    // The remainder takes the sign of the dividend, for whole and fractional vectors alike.
    EXPECT_EQ(VectorExtensions::Remainder(Vector2(-7, 7), Vector2(2, 2)), Vector2(-1, 1));
    Vector3Int rem;
    Vector2Int rem2;
    EXPECT_EQ(VectorExtensions::DivRem(Vector3Int(7, -7, 9), Vector3Int(2, 2, 3), rem), Vector3Int(3, -3, 3));
    EXPECT_EQ(rem, Vector3Int(1, -1, 0));
    // The smallest int over -1 wraps to itself with remainder 0 instead of overflowing.
    constexpr int kMin = std::numeric_limits<int>::min();
    EXPECT_EQ(VectorExtensions::DivRem(Vector2Int(kMin, kMin), Vector2Int(-1, 1), rem2), Vector2Int(kMin, kMin));
    EXPECT_EQ(rem2, Vector2Int(0, 0));
    EXPECT_EQ(VectorExtensions::Remainder(Vector3Int(kMin, 5, -5), Vector3Int(-1, -3, 3)), Vector3Int(0, 2, -2));
    EXPECT_EQ(VectorExtensions::SqrDistance(Vector4(1, 1, 1, 1), Vector4(0, 0, 0, 0)), 4.0f);

    const Vector2 p0(0, 0), p1(1, 2), p2(2, 0);
    // At 0.5 the weights are 0.25, 0.5 and 0.25, giving x = 0.5 + 0.5 and y = 1.
    EXPECT_EQ(VectorExtensions::CalcBezier(p0, p1, p2, 0.5f), Vector2(1, 1));
    // At 2 the weights are 1, -4 and 4, so the curve runs on past its end points.
    EXPECT_EQ(VectorExtensions::CalcBezier(p0, p1, p2, 2.0f), Vector2(4, -8));  // not limited
    EXPECT_EQ(VectorExtensions::CalcBezier(Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(1, 1, 0), Vector3(1, 0, 0), 0.5f),
              Vector3(0.5f, 0.75f, 0));

    Vector2 v(-1, 5);
    // The argument is changed in place as well as returned.
    EXPECT_EQ(VectorExtensions::Clamp01(v), Vector2(0, 1));
    EXPECT_EQ(v, Vector2(0, 1));
    // The factor 3 is limited to 1, so the end point comes back.
    EXPECT_EQ(VectorExtensions::Lerp(Vector3(0, 0, 0), Vector3(2, 4, 6), 3.0f), Vector3(2, 4, 6));
}

TEST(ColorExtensionsTest, ColourArithmetic) {
    const Color grey = ColorExtensions::Lerp(Color(0, 0, 0, 0), Color::white(), 0.5f, false);
    // With alpha left out, the result is opaque instead of having the blended 0.5.
    EXPECT_EQ(grey, Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(ColorExtensions::Lerp(Color::black(), Color::white(), 2.0f, false), Color::white());
    EXPECT_EQ(ColorExtensions::LerpUnclamped(Color::black(), Color::white(), 2.0f, false), Color(2, 2, 2, 1));
    // Here alpha is blended too, and 127.5 is cut to 127.
    EXPECT_EQ(ColorExtensions::Lerp(Color32(0, 0, 0, 0), Color32(255, 255, 255, 255), 0.5f, true),
              Color32(127, 127, 127, 127));
    // Lightness is the mean of the largest and smallest channel: (1 + 0) / 2. The byte version
    // cuts 127.5 to 127.
    EXPECT_EQ(ColorExtensions::GetLightness(Color(1, 0, 0, 1)), 0.5f);
    EXPECT_EQ(ColorExtensions::GetLightness(Color32(255, 0, 0, 255)), 127);
    // 61 / 3 is cut to 20; alpha does not count.
    EXPECT_EQ(ColorExtensions::GetAverage(Color32(10, 20, 31, 0)), 20);
    EXPECT_EQ(ColorExtensions::Complementary(Color32(255, 0, 10, 7)), Color32(0, 255, 245, 7));
    EXPECT_EQ(ColorExtensions::MaxChannel(Color(0.2f, 0.4f, 0.1f, 0.9f), false), 0.4f);
    EXPECT_EQ(ColorExtensions::MaxChannel(Color(0.2f, 0.4f, 0.1f, 0.9f), true), 0.9f);
    EXPECT_EQ(ColorExtensions::Min(Color(0.2f, 0.4f, 0.1f, 0.1f), Color(0.3f, 0.3f, 0.3f, 0.0f), false),
              Color(0.2f, 0.3f, 0.1f, 1.0f));
    // Excluded alpha passes through unlimited here, whereas Min above sets it to 1.
    EXPECT_EQ(ColorExtensions::Clamp01(Color(2, -1, 0.5f, 3), false), Color(1, 0, 0.5f, 3));
    EXPECT_EQ(ColorExtensions::Red("x"), "x");
    EXPECT_EQ(ColorExtensions::Gainsboro("text"), "text");
}

class ColorSetterTest : public testing_support::TestWorld {};

TEST_F(ColorSetterTest, ChannelSettersChangeOneChannelAndIgnoreAbsentGraphics) {
    auto* image = Make("Image")->AddComponent<Image>();
    image->SetColor(Color(0.1f, 0.2f, 0.3f, 0.4f));
    ColorExtensions::SetAlpha(image, 0.0f);
    ColorExtensions::SetRed(image, 1.0f);
    EXPECT_EQ(image->color(), Color(1.0f, 0.2f, 0.3f, 0.0f));
    ColorExtensions::SetAlpha(nullptr, 1.0f);
    Ref<MaskableGraphic> gone(image);
    // The reference outlives its object, so the setter must treat a destroyed graphic like a null
    // one.
    Object::DestroyImmediate(image->gameObject());
    ColorExtensions::SetBlue(gone, 1.0f);
    EXPECT_EQ(log().Count(LogType::Error), 0u);
}

}  // namespace
