/*
 * Checks audio from raw WAV bytes up to playing sources. Wav builds small files in memory, sound
 * or damaged in a chosen way, and AudioClip::FromWav must decode them or fail with a one-line
 * error. The source tests run in a TestWorld, move time on with Tick in frames of 0.02 s, and read
 * the outcome from the source and from the NullAudioOutput. Sources in a test share that output,
 * so play counts add up until Clear. The last test joins both halves by loading files through
 * Resources.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/fx/AudioClip.h"
#include "engine/fx/AudioSource.h"
#include "engine/fx/AudioSystem.h"
#include "support/TempAssets.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// A RIFF/WAVE file: "fmt " (PCM) then "data".
struct Wav {
    // The header fields are written as they stand, while the samples go out as 16-bit values
    // regardless, so a header can contradict its data: bits = 8 changes the header and nothing
    // else.
    std::uint16_t format = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 8000;
    std::uint16_t bits = 16;
    std::uint16_t blockAlign = 0;  // 0: channels * 2
    std::vector<std::int16_t> samples;
    std::int64_t dataSizeDelta = 0;  // claim more (or fewer) data bytes than written

    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> b;
        // Low byte first, as RIFF wants it; u32 sends its low half first through u16, so 8000
        // (0x1F40) becomes 40 1F 00 00.
        auto u16 = [&](std::uint32_t v) { b.push_back(v & 0xFF); b.push_back((v >> 8) & 0xFF); };
        auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
        auto tag = [&](const char* t) {
            for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
        };
        const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
        tag("RIFF");
        // The RIFF size counts what follows this field: the WAVE tag, the fmt header and its 16
        // bytes, the data header and the samples. With no samples that is 36, in a file of 44
        // bytes.
        u32(4 + 8 + 16 + 8 + dataBytes);
        tag("WAVE");
        tag("fmt ");
        u32(16);
        u16(format);
        u16(channels);
        u32(rate);
        // The byte rate and the default block alignment assume 2 bytes per sample, whatever bits
        // says.
        u32(rate * channels * 2);
        u16(blockAlign ? blockAlign : channels * 2);
        u16(bits);
        tag("data");
        // The sum is done in 64 bits so that a negative delta works too. Just this field lies; the
        // RIFF size above stays true. Four samples with a delta of 100 claim 108 bytes where 8
        // follow.
        u32(static_cast<std::uint32_t>(static_cast<std::int64_t>(dataBytes) + dataSizeDelta));
        // The cast keeps the bit pattern of negative samples: -32768 is written as 00 80.
        for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
        return b;
    }
};

TEST(AudioClipTest, DecodesSixteenBitPcm) {
    Wav mono;
    mono.samples = {0, 16384, -32768, 32767};
    std::string error;
    auto clip = AudioClip::FromWav(mono.Bytes(), "sounds/bell.wav", error);
    ASSERT_TRUE(clip) << error;
    // The clip's name is the file name without folder and extension.
    EXPECT_EQ(clip->name(), "bell");
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_EQ(clip->samples(), 4);
    EXPECT_FLOAT_EQ(clip->length(), 4.0f / 8000.0f);
    // Samples are divided by 32768, so -32768 gives exactly -1 and 32767 stays just below 1. These
    // quotients are exact in a float, which is why plain equality works here.
    EXPECT_EQ(clip->data(), (std::vector<float>{0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}));

    Wav stereo;
    stereo.channels = 2;
    stereo.rate = 44100;
    // One second of stereo: 88200 values, but samples() counts frames and so reports 44100.
    stereo.samples = std::vector<std::int16_t>(44100 * 2, 100);
    clip = AudioClip::FromWav(stereo.Bytes(), "stereo.wav", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->samples(), 44100);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    std::vector<float> two(2);
    // The offset is in frames too. Frame 44099 is the last one, and its two channels just fill the
    // buffer.
    EXPECT_TRUE(clip->GetData(two, 44099));
    EXPECT_FLOAT_EQ(two[1], 100.0f / 32768.0f);
}

// Each case spoils one property of a small file and names the start of the expected error.
// HalfFrame, for instance, has 3 samples or 6 bytes, which two channels of 2 bytes cannot share
// out in 4-byte frames.
TEST(AudioClipTest, DamagedFilesGiveOneClearError) {
    const struct {
        const char* name;
        std::function<std::vector<std::uint8_t>()> bytes;
        const char* error;
    } cases[] = {
        {"Empty", [] { return std::vector<std::uint8_t>(); }, "not a WAV file (only 0 bytes)"},
        {"NotRiff", [] { auto b = Wav{}.Bytes(); b[0] = 'X'; return b; }, "not a WAV file (no RIFF/WAVE header)"},
        {"EightBit", [] { Wav w; w.bits = 8; w.samples = {1}; return w.Bytes(); }, "unsupported 8-bit samples"},
        {"Float", [] { Wav w; w.format = 3; w.samples = {1, 2}; return w.Bytes(); }, "unsupported sample format 3"},
        {"ThreeChannels", [] { Wav w; w.channels = 3; w.samples = {1, 2, 3}; return w.Bytes(); },
         "unsupported channel count 3"},
        {"BadBlockAlign", [] { Wav w; w.blockAlign = 3; w.samples = {1}; return w.Bytes(); }, "bad block alignment 3"},
        {"ZeroRate", [] { Wav w; w.rate = 0; w.samples = {1}; return w.Bytes(); }, "bad sample rate 0"},
        {"CutShort", [] { Wav w; w.samples = {1, 2, 3, 4}; w.dataSizeDelta = 100; return w.Bytes(); },
         "the data chunk is cut short (8 of 108 bytes)"},
        {"HalfFrame", [] { Wav w; w.channels = 2; w.samples = {1, 2, 3}; return w.Bytes(); },
         "the data size 6 is not a whole number of 4-byte frames"},
        {"NoData", [] { auto b = Wav{}.Bytes(); b.resize(b.size() - 8); return b; }, "no data chunk"},
        {"HugeChunk",
         [] {
             auto b = Wav{}.Bytes();
             // The size field of the fmt chunk sits at bytes 16 to 19, after the 12-byte RIFF
             // header and the 4-byte tag.
             b[16] = b[17] = b[18] = b[19] = 0xFF;  // the fmt chunk claims 4 GB
             return b;
         },
         "the 'fmt ' chunk runs past the end of the file"},
        {"HeaderOnly", [] { auto b = Wav{}.Bytes(); b.resize(12); return b; }, "no fmt chunk"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::FromWav(c.bytes(), "bell.wav", error)) << c.name;
        // rfind from position 0 can match at the start alone, so this is a prefix test: the
        // message must begin with the file name and the reason, and may go on after that.
        EXPECT_EQ(error.rfind(std::string("bell.wav: ") + c.error, 0), 0u) << c.name << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

class AudioSourceTest : public testing_support::TestWorld {
protected:
    // TestWorld is already constructed here, so engine() can be used; the system is asked for
    // before a test makes its first source.
    AudioSourceTest() { engine().GetSystem<AudioSystem>(); }

    // At 1000 samples per second in one channel the length is easy to follow: 0.5 s is 500
    // samples.
    static std::shared_ptr<AudioClip> Clip(const char* name, float seconds) {
        return AudioClip::Create(name, static_cast<int>(seconds * 1000.0f), 1, 1000);
    }
    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, bool playOnAwake = false) {
        GameObject* go = Make("Player");
        // The object is inactive while the clip and the flag are set, so that playOnAwake finds
        // both in place when SetActive(true) wakes it.
        go->SetActive(false);
        auto* s = go->AddComponent<AudioSource>();
        s->SetClip(std::move(clip));
        s->SetPlayOnAwake(playOnAwake);
        go->SetActive(true);
        return s;
    }
    // Needs an AudioSystem that runs on the null output, since the pointer is dereferenced
    // unchecked.
    NullAudioOutput& output() { return *engine().GetSystem<AudioSystem>().nullOutput(); }
};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthInUnscaledTime) {
    AudioSource* s = MakeSource(Clip("bell", 0.5f));
    Time::SetTimeScale(0.25f);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // 24 frames are 0.48 s of a 0.5 s clip, and the next frame ends it. Were the time scale of
    // 0.25 applied, the source would have reached just 0.12 s.
    Tick(24);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.48f, 1e-4);
    Tick();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(output().PlayCount("bell"), 1);
    EXPECT_EQ(output().events().back().type, NullAudioOutput::EventType::Stop);

    // Faster pitch, shorter sound; Play restarts.
    s->SetPitch(2.0f);
    s->Play();
    Tick(5);
    s->Play();
    // At pitch 2 the clip lasts 0.25 s, so 12 frames (0.24 s) leave it playing and the 13th ends
    // it. Without the restart it would have ended 8 frames after the second Play.
    Tick(12);
    EXPECT_TRUE(s->isPlaying());
    Tick();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(output().PlayCount("bell"), 3);
}

TEST_F(AudioSourceTest, LoopingPlaysUntilStoppedAndPauseHoldsTheTime) {
    AudioSource* s = MakeSource(Clip("hum", 0.5f));
    s->SetLoop(true);
    s->Play();
    Tick(60);  // 1.2 s
    EXPECT_TRUE(s->isPlaying());
    // 1.2 s is two full rounds of 0.5 s plus 0.2 s; time() gives the position within the current
    // round.
    EXPECT_NEAR(s->time(), 0.2f, 1e-4);
    EXPECT_TRUE(output().events().back().loop);

    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Tick(10);
    EXPECT_NEAR(s->time(), 0.2f, 1e-4);
    s->Play();  // a paused source resumes
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.2f, 1e-4);
    // Resuming is not a new start, so the count stays at 1.
    EXPECT_EQ(output().PlayCount("hum"), 1);

    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, TheNullOutputRecordsPlaysOneShotsAndVolume) {
    AudioSource* s = MakeSource(Clip("bell", 1.0f), true);
    EXPECT_TRUE(s->isPlaying()) << "playOnAwake";
    s->SetVolume(0.8f);
    s->PlayOneShot(Clip("ding", 0.1f), 0.5f);
    // A reference into the output's own list, so it is read before later calls record more events.
    const NullAudioOutput::Event& ding = output().events().back();
    EXPECT_EQ(ding.type, NullAudioOutput::EventType::Start);
    EXPECT_EQ(ding.clipName, "ding");
    EXPECT_EQ(ding.sourceName, "Player");
    EXPECT_TRUE(ding.oneShot);
    // The source's volume times the one-shot's own: 0.8 * 0.5.
    EXPECT_FLOAT_EQ(ding.volume, 0.4f);
    EXPECT_EQ(output().PlayCount(), 2);
    EXPECT_TRUE(output().WasPlayed("bell"));

    s->SetMute(true);
    EXPECT_EQ(output().events().back().type, NullAudioOutput::EventType::Volume);
    EXPECT_EQ(output().events().back().volume, 0.0f);

    // A one-shot alone keeps the source playing while it lasts.
    s->Stop();
    s->PlayOneShot(Clip("ding", 0.1f));
    EXPECT_TRUE(s->isPlaying());
    // Five frames are exactly the 0.1 s of the clip. The mute set above is still on, and does not
    // affect isPlaying().
    Tick(5);
    EXPECT_FALSE(s->isPlaying());

    // Disabling stops; a disabled source does not play.
    s->Play();
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    const int plays = output().PlayCount();
    s->Play();
    EXPECT_EQ(output().PlayCount(), plays);
    EXPECT_TRUE(log().Contains("Can not play a disabled audio source"));
}

TEST_F(AudioSourceTest, TheNullOutputKeepsCountsButNotEveryEventOfALongRun) {
    AudioSource* s = MakeSource(Clip("bell", 1.0f));
    s->SetLoop(true);
    s->Play();  // one voice playing all along
    // Each one-shot adds two events, so the run records about six times kKeptEvents and old ones
    // must be dropped on the way.
    const std::size_t plays = 3 * NullAudioOutput::kKeptEvents;
    for (std::size_t i = 0; i < plays; ++i) {
        s->PlayOneShot(Clip(i % 2 == 0 ? "ding" : "dong", 0.01f));
        Tick();  // each one-shot ends: a start and a stop
    }
    EXPECT_EQ(output().PlayCount(), static_cast<int>(plays) + 1);
    // Even turns play ding, so exactly half is right only for an even number of plays.
    EXPECT_EQ(output().PlayCount("ding"), static_cast<int>(plays / 2));
    EXPECT_TRUE(output().WasPlayed("bell")) << "counted though its start event is long gone";
    // The list may grow past kKeptEvents but stays below twice that; the counts above are kept
    // apart from it.
    EXPECT_GE(output().events().size(), NullAudioOutput::kKeptEvents);
    EXPECT_LT(output().events().size(), 2 * NullAudioOutput::kKeptEvents);

    // The one-shots have ended, so the looping bell is the one voice left to receive this change.
    s->SetVolume(0.5f);
    const NullAudioOutput::Event& v = output().events().back();
    EXPECT_EQ(v.type, NullAudioOutput::EventType::Volume);
    EXPECT_EQ(v.clipName, "bell") << "a late event still carries its voice's start";
    EXPECT_TRUE(v.loop);
    EXPECT_FLOAT_EQ(v.volume, 0.5f);

    output().Clear();
    EXPECT_EQ(output().PlayCount(), 0);
    EXPECT_TRUE(output().events().empty());
}

TEST_F(AudioSourceTest, WavFilesLoadThroughResources) {
    testing_support::TempAssets assets("audio");
    Wav w;
    // 4000 samples at the default rate of 8000 make 0.5 s.
    w.samples = std::vector<std::int16_t>(4000, 7);
    const auto bytes = w.Bytes();
    assets.Write("Sounds/Bell.wav", std::string(bytes.begin(), bytes.end()));
    assets.Write("Sounds/Broken.wav", "RIFF");

    // Resources takes the path without its extension. A file that cannot be decoded gives an empty
    // result, and the reason goes to the log.
    auto clip = Resources::Load<AudioClip>("Sounds/Bell");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_FALSE(Resources::Load<AudioClip>("Sounds/Broken"));
    EXPECT_TRUE(log().Contains("Broken.wav: not a WAV file"));
}

}  // namespace
