#pragma once

#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/ui/tween/TweenCore.h"

namespace engine::tween {

// Advances the top-level tweens once per frame after Update and the
// routines (OnAfterRoutines), in the order they were made, on scaled time
// (unscaled for tweens with SetUpdate(true)). A tween is first advanced in
// the frame after the one that made it, so at the end of a frame its elapsed
// time is the game time since the frame in which it was made.
class TweenSystem : public EngineSystem {
public:
    ~TweenSystem() override;

    static constexpr SystemSlot kSlot = SystemSlot::Tween;
    void OnAfterRoutines() override;

    // Takes a new tween (made this frame).
    void Add(std::shared_ptr<detail::TweenCore> tween);
    // A tween moved into a sequence leaves the top level.
    static void Detach(const std::shared_ptr<detail::TweenCore>& tween);

    // Top-level tweens that are not killed, in creation order.
    std::vector<std::shared_ptr<detail::TweenCore>> Active() const;

    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale >= 0.0f ? scale : 0.0f; }

private:
    void Compact();

    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    float timeScale_ = 1.0f;
    bool updating_ = false;
};

}  // namespace engine::tween
