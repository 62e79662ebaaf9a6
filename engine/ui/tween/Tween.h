#pragma once

#include <memory>

#include "engine/ui/tween/TweenHandle.h"

namespace engine::tween {

// A handle to a tween of one value (made by DOTween::To and the shortcuts
// such as DOAnchorPos) or to a sequence (converted from Sequence). Handles
// are weak: keeping one after the tween died is safe.
class Tween : public TweenHandle<Tween> {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<detail::TweenCore> core) : TweenHandle(std::move(core)) {}

    // Plays from the given end value to the current one: the target jumps
    // to the end value now. Only before the tween starts.
    Tween From(bool isRelative = false) const;
    bool isSequence() const;
};

}  // namespace engine::tween
