/*
 * Plays voices through an SDL device that pulls sound by calling Callback on SDL's own audio
 * thread. Callback clears the buffer and Mix adds each voice to it, moves the voice's position on
 * and drops those that have finished. The control methods run on the caller's thread and change
 * the same voice list, so they and Mix all hold mutex_.
 */
#include "engine/platform/sdl/SdlAudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/fx/AudioClip.h"

namespace engine {

std::shared_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    std::shared_ptr<SdlAudioOutput> out(new SdlAudioOutput());
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioOutput::Callback;
    // SDL keeps this raw pointer, so the object must outlive the device; the destructor closes the
    // device before the members go.
    want.userdata = out.get();
    out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (out->device_ == 0) {
        error = std::string("no sound device: ") + SDL_GetError();
        // The destructor skips its cleanup while device_ is 0, so the subsystem is released here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    out->frequency_ = have.freq;
    // SDL opens devices paused. Starting only now means the callback sees frequency_ already set.
    SDL_PauseAudioDevice(out->device_, 0);
    return out;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioOutput::Callback(void* self, std::uint8_t* stream, int length) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    std::memset(stream, 0, static_cast<std::size_t>(length));
    // length is in bytes and a stereo float frame takes 8, so 8192 bytes are 1024 frames.
    out->Mix(reinterpret_cast<float*>(stream), length / static_cast<int>(2 * sizeof(float)));
}

void SdlAudioOutput::Mix(float* out, int frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Voice& v : voices_) {
        const AudioClip* clip = v.voice.clip.get();
        if (clip == nullptr || v.paused || clip->samples() == 0) continue;
        const auto& data = clip->data();
        const int channels = clip->channels();
        // Clip frames to advance per output frame: a 22050 Hz clip on a 44100 Hz device at pitch 1
        // steps by 0.5, so each frame is used twice. A negative pitch counts as 0.
        const double step = static_cast<double>(clip->frequency()) / frequency_ * std::max(0.0f, v.voice.pitch);
        const float volume = std::clamp(v.voice.volume, 0.0f, 1.0f);
        for (int f = 0; f < frames; ++f) {
            if (v.position >= clip->samples()) {
                if (!v.voice.loop) break;
                // fmod keeps the part beyond the end, so a loop does not drift: 1000.5 in a clip
                // of 1000 frames continues at 0.5.
                v.position = std::fmod(v.position, static_cast<double>(clip->samples()));
            }
            auto frame = static_cast<std::size_t>(v.position);
            float left = data[frame * static_cast<std::size_t>(channels)];
            // A mono clip goes to both sides; of more than two channels, the first two are heard.
            float right = channels > 1 ? data[frame * static_cast<std::size_t>(channels) + 1] : left;
            out[f * 2] += left * volume;
            out[f * 2 + 1] += right * volume;
            v.position += step;
        }
    }
    // Voices without a clip go too; a looping voice with a clip stays until Stop.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const Voice& v) {
                                     return !v.voice.clip || (!v.voice.loop && v.position >= v.voice.clip->samples());
                                 }),
                  voices_.end());
    // Clamped once after all voices are added, since loud ones together can pass the range: 0.8 +
    // 0.7 becomes 1.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// The caller must hold mutex_ and use the pointer only while holding it, because adding or erasing
// voices moves the elements.
SdlAudioOutput::Voice* SdlAudioOutput::Find(std::uint64_t id) {
    for (Voice& v : voices_) {
        if (v.voice.id == id) return &v;
    }
    return nullptr;
}

void SdlAudioOutput::Start(const AudioVoice& voice) {
    std::lock_guard<std::mutex> lock(mutex_);
    Voice v;
    v.voice = voice;
    // Seconds become clip frames: 0.5 s at 44100 Hz starts at 22050. A negative start time begins
    // at 0.
    if (voice.clip) v.position = std::max(0.0, static_cast<double>(voice.startTime) * voice.clip->frequency());
    voices_.push_back(std::move(v));
}

void SdlAudioOutput::Stop(std::uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.voice.id == id; }),
                  voices_.end());
}

void SdlAudioOutput::SetPaused(std::uint64_t id, bool paused) {
    std::lock_guard<std::mutex> lock(mutex_);
    // An id that has already finished is not an error; the call then does nothing. A paused voice
    // keeps its position.
    if (Voice* v = Find(id)) v->paused = paused;
}

void SdlAudioOutput::SetVolume(std::uint64_t id, float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = Find(id)) v->voice.volume = volume;
}

void SdlAudioOutput::SetPitch(std::uint64_t id, float pitch) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = Find(id)) v->voice.pitch = pitch;
}

}  // namespace engine
