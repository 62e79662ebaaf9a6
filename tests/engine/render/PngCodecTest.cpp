/*
 * Tests the PNG codec in memory and on disk. In memory, pictures must survive a round trip, and
 * damaged bytes or oversized headers must fail with a message and leave the output alone. On disk,
 * a save must replace the target as a whole: it follows no link beside it, mixes no two writers
 * and keeps the old picture when writing fails. Gradient supplies the pictures; Claiming forges
 * headers by patching an encoded picture and recomputing its checksum.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/render/PngCodec.h"
#include "support/FileTests.h"

using engine::PngCodec;
namespace fs = std::filesystem;

namespace {

// Red grows with x and green with y, so swapped or mirrored rows show up in a comparison. Both
// sides must be at least 2, since the scaling divides by w - 1 and h - 1. With w = 7, x = 3 gives
// 3 * 255 / 6 = 127.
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
    // The signature and the IHDR chunk fill the first 33 bytes, so starting at 40 leaves the
    // header intact and the damage lies in what follows.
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
        // A marker value: Decode may write to its output only once it has succeeded.
        out.width = 99;
        error.clear();
        EXPECT_FALSE(PngCodec::Decode(row.bytes, out, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(out.width, 99) << "output untouched on failure";
    }
    // A 2 x 2 picture needs 16 bytes of pixels, but rgba is empty, so Encode must refuse it.
    PngCodec::Image bad;
    bad.width = 2;
    bad.height = 2;
    EXPECT_FALSE(PngCodec::Encode(bad, good, error));
}

// Saving a picture (screenshots, baked sprites) replaces the file whole and
// writes through nothing that sits next to it.
class PngFileTest : public ::testing::Test {
protected:
    fs::path Shot() const { return dir_ / "shot.png"; }
    // Compares pixel bytes, not the sides. The 32 x 16 and 16 x 32 gradients used below both take
    // 2048 bytes, yet differ from the second pixel on, where red is 8 in one and 17 in the other.
    bool Decodes(const fs::path& file, const PngCodec::Image& expected) {
        PngCodec::Image back;
        std::string error;
        return PngCodec::DecodeFile(file, back, error) && back.rgba == expected.rgba;
    }

    // GoogleTest builds a new fixture for each test, so the file listings below show just what
    // that test left behind.
    testing_support::TempFolder dir_;
};

TEST_F(PngFileTest, ASymlinkPlantedAtTheOldTemporaryNameIsNotFollowed) {
    const fs::path victim = dir_ / "victim.txt";
    testing_support::WriteAll(victim, "not yours");
    // Anything that opened this name for writing would go through the link and overwrite
    // victim.txt.
    fs::create_symlink(victim, dir_ / "shot.png.tmp");

    const PngCodec::Image img = Gradient(8, 8);
    std::string error;
    ASSERT_TRUE(PngCodec::EncodeFile(img, Shot(), error)) << error;
    EXPECT_EQ(testing_support::ReadAll(victim), "not yours");
    // symlink_status examines the path itself, where status would follow a link and report its
    // target as a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Shot()))) << "the picture is a link, not a file";
    EXPECT_TRUE(Decodes(Shot(), img));
}

TEST_F(PngFileTest, TwoWritersOfOneFileNeverShareATemporary) {
    const PngCodec::Image pictures[2] = {Gradient(32, 16), Gradient(16, 32)};
    // Atomic because both threads may count a failure at the same time.
    std::atomic<int> failures{0};
    auto writer = [&](const PngCodec::Image& img) {
        for (int i = 0; i < 40; ++i) {
            std::string error;
            if (!PngCodec::EncodeFile(img, Shot(), error)) ++failures;
        }
    };
    // std::thread copies its arguments, so cref passes the pictures by reference. They outlive the
    // threads because both are joined in this scope.
    std::thread a(writer, std::cref(pictures[0]));
    std::thread b(writer, std::cref(pictures[1]));
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    // Either writer may finish last, so both pictures are right answers; a mixture of the two is
    // not. The listing then shows that 80 saves left no temporary file.
    EXPECT_TRUE(Decodes(Shot(), pictures[0]) || Decodes(Shot(), pictures[1])) << "a torn picture";
    EXPECT_EQ(testing_support::Names(dir_.path()), std::vector<std::string>{"shot.png"});
}

TEST_F(PngFileTest, AWriteThatFailsHalfWayLeavesTheOldPictureAndNoTemporary) {
    const PngCodec::Image old = Gradient(4, 4);
    std::string error;
    ASSERT_TRUE(PngCodec::EncodeFile(old, Shot(), error)) << error;
    // 128 x 128 x 4 = 65536 bytes of noise stay far above the 4096-byte limit after encoding, so
    // the write must break off part-way. The fixed seed gives the same bytes on each run.
    PngCodec::Image big = Gradient(128, 128);
    std::mt19937 noise(7);
    for (std::uint8_t& byte : big.rgba) byte = static_cast<std::uint8_t>(noise());  // does not compress
    const bool reportedFailure = testing_support::InChildWithFileSizeLimit(4096, [&] {
        std::string e;
        // True needs both a failed save and a message saying so.
        return !PngCodec::EncodeFile(big, Shot(), e) && !e.empty();
    });
    EXPECT_TRUE(reportedFailure);
    EXPECT_TRUE(Decodes(Shot(), old));
    EXPECT_EQ(testing_support::Names(dir_.path()), std::vector<std::string>{"shot.png"});
}

// The CRC-32 that PNG chunks carry, computed bit by bit with the reflected polynomial, starting
// from all ones and inverted at the end.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch. For example, 2 becomes 1, while 1 becomes
        // 0xEDB88320.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// Overwrites four bytes in place, highest first, so at + 4 must lie within b. 8192 is stored as 00
// 00 20 00.
void PutBigEndian(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// A small PNG whose header claims another size (with a valid checksum).
std::vector<std::uint8_t> Claiming(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(PngCodec::Encode(Gradient(2, 2), bytes, error)) << error;
    // Signature (8), IHDR length and type (8), width and height, ... the chunk's CRC at 29.
    PutBigEndian(bytes, 16, width);
    PutBigEndian(bytes, 20, height);
    // The checksum covers the 4-byte type and 13 data bytes, offsets 12 to 28. It has to come
    // after both sizes are written, or Decode could fail on the checksum instead of the size.
    PutBigEndian(bytes, 29, Crc32(bytes.data() + 12, 17));
    return bytes;
}

TEST(PngCodecTest, DeclaredSizesAreCheckedBeforeAnythingIsAllocated) {
    // Each row gets past the limits before the one it names. 8192 x 8192 is exactly 67108864
    // pixels, so it passes the total and fails on the data length; 16384 is still a legal side, so
    // 16384 x 8192 fails on the total.
    const struct {
        const char* name;
        std::uint32_t width, height;
        const char* error;
    } cases[] = {
        {"more than the bytes hold", 8192, 8192, "the picture claims 8192 x 8192 pixels, more than its"},
        {"a wide strip", 4096, 1024, "the picture claims 4096 x 1024 pixels, more than its"},
        {"too wide", 20000, 1, "the picture claims 20000 x 1 pixels; a side has 1 to 16384"},
        {"too many pixels", 16384, 8192, "the picture claims 16384 x 8192 pixels; at most 67108864 in all"},
        {"a gigabyte in a few bytes", 16384, 16384, "the picture claims 16384 x 16384 pixels; at most 67108864 in all"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> bytes = Claiming(c.width, c.height);
        PngCodec::Image out;
        std::string error;
        EXPECT_FALSE(PngCodec::Decode(bytes, out, error));
        // rfind from position 0 tests for a prefix, so the rest of the message is free to vary.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_TRUE(out.rgba.empty());
    }
    // The checksum is right: the same header with the true size decodes.
    PngCodec::Image out;
    std::string error;
    EXPECT_TRUE(PngCodec::Decode(Claiming(2, 2), out, error)) << error;
}

}  // namespace
