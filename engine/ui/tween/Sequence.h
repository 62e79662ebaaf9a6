#pragma once

#include <functional>
#include <memory>

#include "engine/ui/tween/Tween.h"
#include "engine/ui/tween/TweenHandle.h"

namespace engine::tween {

// A handle to a timeline of tweens, intervals and callbacks (made by
// DOTween::Sequence()). Tweens added to it are driven by it: their own
// delay and loops count, their auto-kill and update settings do not, and
// their start values are taken when the timeline reaches them. Items can be
// added until the sequence starts (its first update, the frame after it
// was made).
class Sequence : public TweenHandle<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(std::weak_ptr<detail::TweenCore> core) : TweenHandle(std::move(core)) {}

    // At the end of the timeline.
    Sequence Append(const Tween& tween) const;
    // At the start; everything else moves later by the tween's length.
    Sequence Prepend(const Tween& tween) const;
    // At the start time of the last tween added.
    Sequence Join(const Tween& tween) const;
    Sequence Insert(float atSeconds, const Tween& tween) const;
    Sequence AppendInterval(float seconds) const;
    Sequence PrependInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> callback) const;
    Sequence PrependCallback(std::function<void()> callback) const;
    Sequence InsertCallback(float atSeconds, std::function<void()> callback) const;

    operator Tween() const { return Tween(core_); }  // NOLINT(google-explicit-constructor)

private:
    detail::SequenceCore* SequenceState() const;
    // The state when items may still be added, else nullptr (with a warning once started).
    detail::SequenceCore* Editable(const char* what) const;
};

}  // namespace engine::tween
