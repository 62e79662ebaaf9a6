#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Animation;
class Animator;

// Steps every enabled Animator, then every enabled legacy Animation, once per
// frame after Update and routines, in the order they were enabled. Runs
// before the other after-routine systems so that what they read is posed.
// While the engine draws no frames, animators in CullUpdateTransforms mode
// step without writing their poses.
class AnimationSystem : public EngineSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Animation;
    void OnAfterRoutines() override;

    void Add(Animator* animator);
    void Remove(Animator* animator);
    void Add(Animation* animation);
    void Remove(Animation* animation);

    std::size_t animatorCount() const { return animatorCount_; }
    std::size_t animationCount() const { return animationCount_; }

private:
    template <class T>
    static void Compact(std::vector<T*>& list);

    // Removed entries become null while a step runs and are dropped after it.
    std::vector<Animator*> animators_;
    std::vector<Animation*> animations_;
    std::size_t animatorCount_ = 0;
    std::size_t animationCount_ = 0;
    bool stepping_ = false;
};

}  // namespace engine
