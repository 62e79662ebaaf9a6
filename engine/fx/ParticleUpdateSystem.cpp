#include "engine/fx/ParticleUpdateSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"

namespace engine {

void ParticleUpdateSystem::Add(ParticleSystem* system) {
    for (const Entry& e : systems_) {
        if (e.system == system) return;
    }
    systems_.push_back({system, system->isPlaying()});
    ++count_;
}

void ParticleUpdateSystem::Remove(ParticleSystem* system) {
    auto it = std::find_if(systems_.begin(), systems_.end(), [system](const Entry& e) { return e.system == system; });
    if (it == systems_.end()) return;
    --count_;
    if (stepping_) {
        it->system = nullptr;
        it->playing = false;
    } else {
        systems_.erase(it);
    }
}

void ParticleUpdateSystem::SetPlaying(ParticleSystem* system, bool playing) {
    for (Entry& e : systems_) {
        if (e.system == system) {
            e.playing = playing;
            return;
        }
    }
}

void ParticleUpdateSystem::OnAfterRoutines() {
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    // Nobody sees where the particles are while nothing draws.
    const bool moving = Engine::CurrentDrawsFrames();
    stepping_ = true;
    const std::size_t end = systems_.size();
    for (std::size_t i = 0; i < end; ++i) {
        // Indexed: a step may add systems (entries added wait for the next frame).
        if (!systems_[i].playing) continue;
        ParticleSystem* s = systems_[i].system;
        s->Step(s->main().useUnscaledTime ? unscaled : scaled, moving);
    }
    stepping_ = false;
    std::erase_if(systems_, [](const Entry& e) { return e.system == nullptr; });
}

}  // namespace engine
