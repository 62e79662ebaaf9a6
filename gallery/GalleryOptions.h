#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace gallery {

// The command line of `ringaway_gallery`. A missing or empty value, a value
// out of range, an unknown flag or page is an error naming the flag; a flag
// given twice keeps its last value.
class GalleryOptions {
public:
    static constexpr std::int64_t MIN_FRAMES = 1;
    static constexpr std::int64_t MAX_FRAMES = 1'000'000'000;
    static constexpr int MIN_SIZE = 16;
    static constexpr int MAX_SIZE = 8192;
    // Frames of a fixed-step run (--frames): 60 per second.
    static constexpr double FRAME_TIME = 1.0 / 60.0;

    enum class Result { Run, Help, List, Error };
    static Result Parse(int argc, const char* const* argv, GalleryOptions& out, std::string& error);
    static std::string Usage();

    std::string page;  // empty: the first page
    std::optional<std::int64_t> frames;
    std::string screenshot;
    int width = 960;
    int height = 600;
    std::string assets;
};

}  // namespace gallery
