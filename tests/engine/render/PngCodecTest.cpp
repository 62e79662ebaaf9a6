#include <gtest/gtest.h>

#include "engine/render/PngCodec.h"

using engine::PngCodec;

namespace {

PngCodec::Image Gradient(int w, int h) {
    PngCodec::Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &img.rgba[static_cast<std::size_t>((y * w + x) * 4)];
            p[0] = static_cast<std::uint8_t>(x * 255 / (w - 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / (h - 1));
            p[2] = 77;
            p[3] = static_cast<std::uint8_t>((x + y) % 256);
        }
    }
    return img;
}

TEST(PngCodecTest, RoundTripKeepsPixelsAndBottomUpRows) {
    PngCodec::Image img = Gradient(7, 5);
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(PngCodec::Encode(img, bytes, error)) << error;
    PngCodec::Image back;
    ASSERT_TRUE(PngCodec::Decode(bytes, back, error)) << error;
    EXPECT_EQ(back.width, 7);
    EXPECT_EQ(back.height, 5);
    EXPECT_EQ(back.rgba, img.rgba);
}

TEST(PngCodecTest, DamagedDataIsAnErrorNotACrash) {
    PngCodec::Image img = Gradient(16, 16);
    std::vector<std::uint8_t> good;
    std::string error;
    ASSERT_TRUE(PngCodec::Encode(img, good, error));
    struct Row {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<std::uint8_t> corrupt = good;
    for (std::size_t i = 40; i < corrupt.size(); i += 7) corrupt[i] ^= 0x5A;
    const Row rows[] = {
        {"empty", {}},
        {"not a png", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"truncated", truncated},
        {"corrupt body", corrupt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PngCodec::Image out;
        out.width = 99;
        error.clear();
        EXPECT_FALSE(PngCodec::Decode(row.bytes, out, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(out.width, 99) << "output untouched on failure";
    }
    PngCodec::Image bad;
    bad.width = 2;
    bad.height = 2;
    EXPECT_FALSE(PngCodec::Encode(bad, good, error));
}

}  // namespace
