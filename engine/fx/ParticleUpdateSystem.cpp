/*
 * Holds the registered particle systems in the order they were added and steps the playing ones
 * once per frame, each with scaled or unscaled time as its own settings ask. A system may be added
 * or removed from inside a step.
 */
#include "engine/fx/ParticleUpdateSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"

namespace engine {

void ParticleUpdateSystem::Add(ParticleSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
    systems_.push_back(system);
    ++count_;
}

void ParticleUpdateSystem::Remove(ParticleSystem* system) {
    auto it = std::find(systems_.begin(), systems_.end(), system);
    if (it == systems_.end()) return;
    --count_;
    // Erasing here would shift the entries and make the running loop skip one, so the slot is
    // emptied and swept out after the loop.
    if (stepping_) {
        *it = nullptr;
    } else {
        systems_.erase(it);
    }
}

void ParticleUpdateSystem::OnAfterRoutines() {
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    // Nobody sees where the particles are while nothing draws.
    const bool moving = Engine::CurrentDrawsFrames();
    stepping_ = true;
    // Systems added during a step land beyond this end and wait for the next frame.
    const std::size_t end = systems_.size();
    for (std::size_t i = 0; i < end; ++i) {
        ParticleSystem* s = systems_[i];
        if (s != nullptr && s->state_ == ParticleSystem::State::Playing) {
            s->Step(s->main().useUnscaledTime ? unscaled : scaled, moving);
        }
    }
    stepping_ = false;
    systems_.erase(std::remove(systems_.begin(), systems_.end(), nullptr), systems_.end());
}

}  // namespace engine
