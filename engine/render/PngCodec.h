#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// PNG files to and from 8-bit RGBA pixels. Rows are stored bottom-up in
// memory (row 0 is the bottom of the picture), as textures keep them.
class PngCodec {
public:
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;  // width * height * 4
    };

    // Limits of decoding, checked against the header before any pixel memory
    // is allocated: at most kMaxSide pixels a side and kMaxPixels in all (256 MB
    // of RGBA), and no more pixel data than the file can hold (deflate packs at
    // most kMaxDeflateRatio bytes into one). Files are at most kMaxFileBytes.
    static constexpr std::uint64_t kMaxSide = 16384;
    static constexpr std::uint64_t kMaxPixels = 64u * 1024u * 1024u;
    static constexpr std::uint64_t kMaxDeflateRatio = 1032;
    static constexpr std::uintmax_t kMaxFileBytes = 256u * 1024u * 1024u;

    // Any PNG colour type and depth is converted to RGBA8. False with a clear
    // error (naming what is wrong) for damaged or unreadable data, or a
    // picture beyond the limits above.
    static bool Decode(const std::vector<std::uint8_t>& bytes, Image& out, std::string& error);
    static bool DecodeFile(const std::filesystem::path& file, Image& out, std::string& error);

    static bool Encode(const Image& image, std::vector<std::uint8_t>& out, std::string& error);
    // Replaces the file atomically (AtomicFile): a crash or a failed write leaves the old file.
    static bool EncodeFile(const Image& image, const std::filesystem::path& file, std::string& error);
};

}  // namespace engine
