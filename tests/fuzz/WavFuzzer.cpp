// libFuzzer target: WAV decoding, and reading and writing the samples of a clip that decodes.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/fx/AudioClip.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace engine;

// Each input goes to the WAV decoder under a fixed name and must end in one of two ways. A refusal
// has to leave an error that starts with that name. A decoded clip has to hold its limits on
// channels, rate, size and sample range, and stay unchanged when samples read from it are written
// back.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::string error;
    const std::shared_ptr<AudioClip> clip = AudioClip::FromWav(bytes, "fuzz.wav", error);
    if (!clip) {
        FUZZ_CHECK(error.rfind("fuzz.wav: ", 0) == 0);
        return 0;
    }
    FUZZ_CHECK(clip->channels() == 1 || clip->channels() == 2);
    FUZZ_CHECK(clip->frequency() > 0);
    FUZZ_CHECK(clip->data().size() == static_cast<std::size_t>(clip->samples()) * clip->channels());
    FUZZ_CHECK(std::isfinite(clip->length()) && clip->length() >= 0.0f);
    // The range is half-open: -1 passes and 1 does not. A NaN fails too, since both comparisons
    // are false for it.
    for (float s : clip->data()) FUZZ_CHECK(s >= -1.0f && s < 1.0f);

    // The second half of the frames, read and written back unchanged.
    const int from = clip->samples() / 2;
    // The halving rounds down, so 5 stereo frames give from = 2 and a buffer of 3 * 2 = 6 floats.
    std::vector<float> half(static_cast<std::size_t>(clip->samples() - from) * clip->channels());
    if (clip->GetData(half, from)) {
        const std::vector<float> before = clip->data();
        FUZZ_CHECK(clip->SetData(half, from));
        FUZZ_CHECK(clip->data() == before);
    }
    return 0;
}
