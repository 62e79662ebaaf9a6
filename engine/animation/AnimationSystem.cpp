/*
 * Keeps the lists of registered animators and legacy animations and steps them once per frame,
 * animators first. Components join and leave through Add and Remove, even while a step is running;
 * stepping_ then makes Remove leave a null instead of shifting the list, and Compact drops the
 * nulls afterwards.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

template <class T>
void AnimationSystem::Compact(std::vector<T*>& list) {
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

void AnimationSystem::Add(Animator* animator) {
    // A repeated Add changes nothing, so one pointer is not stepped twice in a frame.
    if (std::find(animators_.begin(), animators_.end(), animator) != animators_.end()) return;
    animators_.push_back(animator);
    ++animatorCount_;
}

void AnimationSystem::Remove(Animator* animator) {
    auto it = std::find(animators_.begin(), animators_.end(), animator);
    if (it == animators_.end()) return;
    --animatorCount_;
    // Erasing here would shift entries under the loop index: with entry 1 erased while it steps,
    // old entry 2 becomes entry 1 and is skipped.
    if (stepping_) {
        *it = nullptr;
    } else {
        animators_.erase(it);
    }
}

void AnimationSystem::Add(Animation* animation) {
    if (std::find(animations_.begin(), animations_.end(), animation) != animations_.end()) return;
    animations_.push_back(animation);
    ++animationCount_;
}

void AnimationSystem::Remove(Animation* animation) {
    auto it = std::find(animations_.begin(), animations_.end(), animation);
    if (it == animations_.end()) return;
    --animationCount_;
    if (stepping_) {
        *it = nullptr;
    } else {
        animations_.erase(it);
    }
}

void AnimationSystem::OnAfterRoutines() {
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    const bool drawing = Engine::CurrentDrawsFrames();
    stepping_ = true;
    // Entries added during the step wait for the next frame.
    const std::size_t animatorEnd = animators_.size();
    for (std::size_t i = 0; i < animatorEnd; ++i) {
        Animator* a = animators_[i];
        if (a == nullptr) continue;
        a->Step(a->updateMode() == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled, drawing);
    }
    // Read after the animators' loop, so an Animation added during that loop still steps in this
    // frame.
    const std::size_t animationEnd = animations_.size();
    for (std::size_t i = 0; i < animationEnd; ++i) {
        Animation* a = animations_[i];
        if (a != nullptr) a->Step(scaled);
    }
    stepping_ = false;
    Compact(animators_);
    Compact(animations_);
}

}  // namespace engine
