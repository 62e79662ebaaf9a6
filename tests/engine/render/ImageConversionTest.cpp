/*
 * Sends a small two-colour picture through PNG encoding and back, then loads PNG files from a
 * temporary asset folder as sprites and textures. The fixture's Write helpers put files in that
 * folder, and Resources::Load finds them by path without the extension. Good input is compared by
 * value. Bad input must give a failed load or default values, plus a message in the captured log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Resources.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "support/TempAssets.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class ImageConversionTest : public TestWorld {
protected:
    static std::shared_ptr<Texture2D> Checker() {
        auto t = Texture2D::Create(4, 2);
        for (int y = 0; y < 2; ++y) {
            // Odd x + y gives opaque red, even gives half-transparent blue, so neighbours differ
            // and alpha is tested too. Pixel (1, 0) is red, which the texture load further down
            // relies on.
            for (int x = 0; x < 4; ++x) t->SetPixel(x, y, (x + y) % 2 ? Color::red() : Color(0, 0, 1, 0.5f));
        }
        t->Apply();
        return t;
    }

    void Write(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
        assets_.Write(relative, std::string(bytes.begin(), bytes.end()));
    }
    void Write(const std::string& relative, const std::string& text) { assets_.Write(relative, text); }

    testing_support::TempAssets assets_{"image"};
};

TEST_F(ImageConversionTest, PngRoundTripKeepsEveryPixel) {
    auto source = Checker();
    std::vector<std::uint8_t> png = ImageConversion::EncodeToPNG(*source);
    ASSERT_FALSE(png.empty());
    auto copy = Texture2D::Create(1, 1);
    ASSERT_TRUE(ImageConversion::LoadImage(*copy, png));
    EXPECT_EQ(copy->width(), 4);
    EXPECT_EQ(copy->height(), 2);
    EXPECT_EQ(copy->GetPixels32(), source->GetPixels32());

    // A PNG ends in a 12-byte IEND chunk, so cutting 8 bytes leaves just its length field, on top
    // of the flipped byte in the middle. The failed load must leave the 4-pixel-wide picture from
    // the first load in place.
    png[png.size() / 2] ^= 0xff;
    png.resize(png.size() - 8);
    EXPECT_FALSE(ImageConversion::LoadImage(*copy, png));
    EXPECT_EQ(copy->width(), 4);
    EXPECT_GE(log().Count(LogType::Error), 1u);
}

TEST_F(ImageConversionTest, SpritesLoadFromPngWithAnOptionalSidecar) {
    Write("Icons/Plain.png", ImageConversion::EncodeToPNG(*Checker()));
    Write("Icons/Framed.png", ImageConversion::EncodeToPNG(*Checker()));
    Write("Icons/Framed.sprite.json", R"({"pivot": [0, 1], "border": [1, 0, 1, 0], "pixelsPerUnit": 32})");
    Write("Icons/Broken.png", ImageConversion::EncodeToPNG(*Checker()));
    // A string where two numbers belong: the JSON parses, but the pivot has the wrong form.
    Write("Icons/Broken.sprite.json", R"({"pivot": "middle"})");

    // With no sidecar the sprite covers the whole 4 x 2 picture, pivots at its centre and uses 100
    // pixels per unit.
    auto plain = Resources::Load<Sprite>("Icons/Plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->rect(), Rect(0, 0, 4, 2));
    EXPECT_EQ(plain->normalizedPivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(plain->pixelsPerUnit(), 100.0f);

    auto framed = Resources::Load<Sprite>("Icons/Framed");
    ASSERT_TRUE(framed);
    EXPECT_EQ(framed->normalizedPivot(), Vector2(0, 1));
    EXPECT_EQ(framed->border(), Vector4(1, 0, 1, 0));
    EXPECT_EQ(framed->pixelsPerUnit(), 32.0f);

    auto broken = Resources::Load<Sprite>("Icons/Broken");
    ASSERT_TRUE(broken);  // the picture is fine; the sidecar's values are dropped
    EXPECT_EQ(broken->normalizedPivot(), Vector2(0.5f, 0.5f));
    EXPECT_TRUE(log().Contains("Broken.sprite.json: /pivot: expected [x, y]"));

    auto texture = Resources::Load<Texture2D>("Icons/Plain");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetPixel32(1, 0), Color32(255, 0, 0, 255));
    Write("Icons/Damaged.png", std::string("not a png"));
    EXPECT_FALSE(Resources::Load<Texture2D>("Icons/Damaged"));
    ASSERT_TRUE(log().Contains("Damaged.png: not a PNG file"));
    // The search restarts one character after the first hit, so a message that repeats the file
    // name fails.
    for (const auto& line : log().lines()) {
        const std::size_t first = line.text.find("Damaged.png");
        if (first == std::string::npos) continue;
        EXPECT_EQ(line.text.find("Damaged.png", first + 1), std::string::npos) << "the file is named once: " << line.text;
    }
}

}  // namespace
