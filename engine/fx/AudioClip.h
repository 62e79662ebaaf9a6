#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

// Sound data: interleaved float samples in [-1, 1]. Loaded from .wav files
// (16-bit PCM, mono or stereo) or made at run time with Create/SetData.
class AudioClip : public Asset {
public:
    explicit AudioClip(std::string name = {}) : Asset(std::move(name)) {}

    // A silent clip of lengthSamples frames; nullptr (and an error in the log)
    // for a count, channel number or frequency that is not positive.
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency);

    // Seconds.
    float length() const;
    // Frames (samples per channel).
    int samples() const { return samples_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    const std::vector<float>& data() const { return data_; }

    // Copies interleaved samples from the frame offset on into `out` (up to its size); false when out of range.
    bool GetData(std::vector<float>& out, int offsetSamples) const;
    // Writes interleaved samples from the frame offset on, as far as the clip reaches.
    bool SetData(const std::vector<float>& samples, int offsetSamples);

    // Sounds are at most this many bytes of WAV data (128 M samples). Every
    // chunk's declared size is checked against the bytes present before the
    // samples are allocated.
    static constexpr std::uintmax_t kMaxWavBytes = 256u * 1024u * 1024u;

    // Decodes a WAV file's bytes; nullptr and a one-line error naming the file on damage.
    static std::shared_ptr<AudioClip> FromWav(const std::vector<std::uint8_t>& bytes, const std::string& fileNameForErrors,
                                              std::string& error);
    static std::shared_ptr<AudioClip> FromFile(const std::filesystem::path& file, std::string& error);

private:
    int samples_ = 0;
    int channels_ = 1;
    int frequency_ = 44100;
    std::vector<float> data_;
};

}  // namespace engine
