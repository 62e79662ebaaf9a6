/*
 * Keeps the top-level tweens in one shared list and drives them once a frame. New tweens are
 * stamped with the current frame and appended; the frame pass advances those that are due, then
 * drops killed and nested ones. Between passes such entries may still sit in the list, so Active
 * filters them out again.
 */
#include "engine/ui/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine::tween {

TweenSystem::~TweenSystem() = default;

void TweenSystem::Add(std::shared_ptr<detail::TweenCore> tween) {
    if (!tween) return;
    tween->createdFrame = Time::frameCount();
    tweens_.push_back(std::move(tween));
}

void TweenSystem::Detach(const std::shared_ptr<detail::TweenCore>& /*tween*/) {
    // The tween's parent is set by the sequence; Compact drops it from the top level.
}

void TweenSystem::OnAfterRoutines() {
    Engine& engine = Engine::Current();
    const TimeState& clock = engine.clock();
    const int frame = clock.frameCount;
    const double globalScale = static_cast<double>(timeScale_);
    const std::int64_t scaled = detail::ScaleNs(clock.deltaNs, globalScale);
    const std::int64_t unscaled = detail::ScaleNs(clock.unscaledDeltaNs, globalScale);
    updating_ = true;
    // The count is fixed up front, so tweens appended by callbacks are not visited in this pass.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copy: a callback may add tweens (growing the list) or drop handles.
        std::shared_ptr<detail::TweenCore> t = tweens_[i];
        if (!t || t->killed || t->nested() || t->createdFrame == frame) continue;
        try {
            t->Advance(t->unscaled ? unscaled : scaled);
        } catch (...) {
            // A tween that throws is logged and killed alone; the rest of the list still advances.
            Debug::LogException(std::current_exception());
            t->KillSilently();
        }
    }
    updating_ = false;
    // Erasing shifts the indices, so it waits until the loop is over.
    Compact();
}

void TweenSystem::Compact() {
    std::erase_if(tweens_, [](const std::shared_ptr<detail::TweenCore>& t) { return !t || t->killed || t->nested(); });
}

std::vector<std::shared_ptr<detail::TweenCore>> TweenSystem::Active() const {
    std::vector<std::shared_ptr<detail::TweenCore>> out;
    for (const auto& t : tweens_) {
        if (t && !t->killed && !t->nested()) out.push_back(t);
    }
    return out;
}

}  // namespace engine::tween
