/*
 * Decodes 16-bit PCM WAV files into interleaved float samples and gives run-time code
 * bounds-checked access to such buffers. A file passes from the registered .wav loader to
 * FromFile, which limits its size and reads it whole, then to FromWav, which walks the chunks and
 * converts the samples only after its checks have passed. Both FromWav and Create keep
 * data_.size() equal to samples_ * channels_, which GetData and SetData rely on for their bounds.
 */
#include "engine/fx/AudioClip.h"

#include <algorithm>
#include <fstream>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Little-endian like U16: the bytes 44 AC 00 00 (hex) give 44100. Each byte is widened before its
// shift, because a promoted int could not hold a high byte shifted by 24. The caller must make
// sure that four bytes exist at this position.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

bool Tag(const std::vector<std::uint8_t>& b, std::size_t at, const char* tag) {
    return b[at] == tag[0] && b[at + 1] == tag[1] && b[at + 2] == tag[2] && b[at + 3] == tag[3];
}

// Unprintable bytes become '?', so a damaged tag cannot break up the one-line error message.
std::string TagText(const std::vector<std::uint8_t>& b, std::size_t at) {
    std::string s;
    for (std::size_t i = 0; i < 4; ++i) {
        const char c = static_cast<char>(b[at + i]);
        s += (c >= 32 && c < 127) ? c : '?';
    }
    return s;
}

// Gives a loaded clip its name: "sfx/hit.big.wav" becomes "hit.big", while a name whose only dot
// comes first, such as ".wav", is kept whole.
std::string StemOf(const std::string& file) {
    std::string name = std::filesystem::path(file).filename().string();
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

[[maybe_unused]] const bool g_loaderRegistered = Resources::RegisterLoader<AudioClip>(
    {".wav"}, [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
        return AudioClip::FromFile(file, error);
    });

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
    if (lengthSamples <= 0 || channels <= 0 || frequency <= 0) {
        Debug::LogError("AudioClip.Create: length, channels and frequency must be greater than 0 (clip '" + name + "')");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(std::move(name));
    clip->samples_ = lengthSamples;
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    clip->data_.assign(static_cast<std::size_t>(lengthSamples) * static_cast<std::size_t>(channels), 0.0f);
    return clip;
}

float AudioClip::length() const {
    return frequency_ > 0 ? static_cast<float>(static_cast<double>(samples_) / frequency_) : 0.0f;
}

// The offset counts frames, not floats: in a stereo clip of 100 frames, offset 90 starts at float
// 180 and copies at most 20. An offset equal to samples_ is accepted and copies nothing. Elements
// of out beyond the copied part keep their old values.
bool AudioClip::GetData(std::vector<float>& out, int offsetSamples) const {
    if (offsetSamples < 0 || offsetSamples > samples_) return false;
    const std::size_t from = static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(channels_);
    const std::size_t n = std::min(out.size(), data_.size() - from);
    std::copy(data_.begin() + static_cast<std::ptrdiff_t>(from), data_.begin() + static_cast<std::ptrdiff_t>(from + n),
              out.begin());
    return true;
}

bool AudioClip::SetData(const std::vector<float>& samples, int offsetSamples) {
    if (offsetSamples < 0 || offsetSamples > samples_) return false;
    const std::size_t from = static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(channels_);
    // The range check above keeps from at or below data_.size(), so this subtraction cannot wrap.
    // Samples that do not fit are dropped and the call still returns true.
    const std::size_t n = std::min(samples.size(), data_.size() - from);
    std::copy(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(n),
              data_.begin() + static_cast<std::ptrdiff_t>(from));
    return true;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::vector<std::uint8_t>& b, const std::string& file,
                                              std::string& error) {
    auto fail = [&](const std::string& what) -> std::shared_ptr<AudioClip> {
        error = file + ": " + what;
        return nullptr;
    };
    if (b.size() < 12) return fail("not a WAV file (only " + std::to_string(b.size()) + " bytes)");
    if (b.size() > kMaxWavBytes) {
        return fail("too large for a sound (" + std::to_string(b.size()) + " bytes, at most " +
                    std::to_string(kMaxWavBytes) + ")");
    }
    if (!Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE")) return fail("not a WAV file (no RIFF/WAVE header)");

    bool haveFormat = false;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t bits = 0;
    std::uint16_t blockAlign = 0;
    std::size_t dataAt = 0;
    std::size_t dataSize = 0;
    bool haveData = false;

    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string tag = TagText(b, at);
        const std::size_t size = U32(b, at + 4);
        const std::size_t body = at + 8;
        // Comparing with the bytes left avoids adding an unchecked size to body, which could wrap
        // where size_t has 32 bits. The reads inside the chunk depend on this check.
        if (size > b.size() - body) {
            if (Tag(b, at, "data")) {
                return fail("the data chunk is cut short (" + std::to_string(b.size() - body) + " of " +
                            std::to_string(size) + " bytes)");
            }
            return fail("the '" + tag + "' chunk runs past the end of the file");
        }
        if (Tag(b, at, "fmt ")) {
            if (size < 16) return fail("the fmt chunk is too short (" + std::to_string(size) + " bytes)");
            std::uint16_t format = U16(b, body);
            channels = U16(b, body + 2);
            rate = U32(b, body + 4);
            blockAlign = U16(b, body + 12);
            bits = U16(b, body + 14);
            if (format == kFormatExtensible) {
                if (size < 40) return fail("the extensible fmt chunk is too short (" + std::to_string(size) + " bytes)");
                format = U16(b, body + 24);  // first bytes of the sub-format GUID
            }
            if (format != kFormatPcm) return fail("unsupported sample format " + std::to_string(format) + " (16-bit PCM only)");
            if (bits != 16) return fail("unsupported " + std::to_string(bits) + "-bit samples (16-bit PCM only)");
            if (channels != 1 && channels != 2) {
                return fail("unsupported channel count " + std::to_string(channels) + " (mono or stereo only)");
            }
            if (rate == 0 || rate > 768000) return fail("bad sample rate " + std::to_string(rate));
            // With one or two channels this leaves a block alignment of 2 or 4, so the later
            // modulo and division by it cannot hit zero.
            if (blockAlign != channels * 2) {
                return fail("bad block alignment " + std::to_string(blockAlign) + " for " + std::to_string(channels) +
                            " channel(s) of 16 bits");
            }
            haveFormat = true;
        } else if (Tag(b, at, "data")) {
            // The first data chunk wins. Only its place is noted here, so the fmt chunk may come
            // before or after it.
            if (!haveData) {
                dataAt = body;
                dataSize = size;
                haveData = true;
            }
        }
        // A 5-byte body at 44 puts the next header at 50. After an odd last chunk without padding,
        // at ends one past the buffer and the loop simply stops.
        at = body + size + (size & 1u);  // chunks are padded to even sizes
    }
    if (!haveFormat) return fail("no fmt chunk");
    if (!haveData) return fail("no data chunk");
    if (dataSize % blockAlign != 0) {
        return fail("the data size " + std::to_string(dataSize) + " is not a whole number of " +
                    std::to_string(blockAlign) + "-byte frames");
    }
    auto clip = std::make_shared<AudioClip>(StemOf(file));
    clip->channels_ = channels;
    clip->frequency_ = static_cast<int>(rate);
    // For stereo, 1000 data bytes make 250 frames and 500 floats. The size limit checked at the
    // top keeps the count within int.
    clip->samples_ = static_cast<int>(dataSize / blockAlign);
    clip->data_.resize(dataSize / 2);
    for (std::size_t i = 0; i < clip->data_.size(); ++i) {
        const auto s = static_cast<std::int16_t>(U16(b, dataAt + 2 * i));
        // Dividing by 32768 maps -32768 to exactly -1 and 16384 to 0.5; the largest sample, 32767,
        // stays just below 1.
        clip->data_[i] = static_cast<float>(s) / 32768.0f;
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& file, std::string& error) {
    const std::string shown = file.string();
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = shown + ": cannot read the file (" + ec.message() + ")";
        return nullptr;
    }
    // Checked before the buffer is allocated; FromWav repeats the test for callers that pass bytes
    // directly.
    if (size > kMaxWavBytes) {
        error = shown + ": the file is too large for a sound (" + std::to_string(size) + " bytes, at most " +
                std::to_string(kMaxWavBytes) + ")";
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A read that delivers fewer bytes than file_size reported puts the stream in a failed state,
    // so a file that shrank in between ends as an error.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = shown + ": cannot read the file";
        return nullptr;
    }
    return FromWav(bytes, shown, error);
}

}  // namespace engine
