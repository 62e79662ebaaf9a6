#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class ParticleSystem;

// Steps every enabled ParticleSystem once per frame after Update, routines
// and the animators (so emitters start from where they were moved to), in
// the order they were enabled.
class ParticleUpdateSystem : public EngineSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Particles;
    void OnAfterRoutines() override;

    void Add(ParticleSystem* system);
    void Remove(ParticleSystem* system);
    // The system started or stopped playing (only playing ones are stepped).
    void SetPlaying(ParticleSystem* system, bool playing);
    std::size_t count() const { return count_; }

private:
    struct Entry {
        ParticleSystem* system;  // null while removed during a step
        bool playing;
    };
    std::vector<Entry> systems_;
    std::size_t count_ = 0;
    bool stepping_ = false;
};

}  // namespace engine
