// libFuzzer target: PNG decoding. A picture that decodes is encoded again and
// must decode to the same pixels.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/PngCodec.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace engine;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    PngCodec::Image image;
    std::string error;
    if (!PngCodec::Decode(bytes, image, error)) {
        // A refused picture must come with a reason.
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(image.width > 0 && image.height > 0);
    // Four bytes per pixel, so 2 x 3 gives 24. The cast comes first so the product is computed in
    // size_t.
    FUZZ_CHECK(image.rgba.size() == static_cast<std::size_t>(image.width) * image.height * 4);

    std::vector<std::uint8_t> encoded;
    FUZZ_CHECK(PngCodec::Encode(image, encoded, error));
    PngCodec::Image again;
    FUZZ_CHECK(PngCodec::Decode(encoded, again, error));
    // Compares pixels, not files: the same picture can be compressed to different bytes, so
    // encoded need not equal the input.
    FUZZ_CHECK(again.width == image.width && again.height == image.height && again.rgba == image.rgba);
    return 0;
}
