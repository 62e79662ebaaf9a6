#include "engine/ui/tween/Sequence.h"

#include "engine/core/Engine.h"
#include "engine/ui/tween/TweenSystem.h"

namespace engine::tween {

namespace {

detail::Ns ToNs(float seconds) { return seconds > 0.0f ? SecondsToNs(seconds) : 0; }

}  // namespace

detail::SequenceCore* Sequence::SequenceState() const {
    auto* c = Alive();
    return c != nullptr && c->isSequence() ? static_cast<detail::SequenceCore*>(c) : nullptr;
}

Sequence Sequence::Append(const Tween& tween) const {
    detail::SequenceCore* s = SequenceState();
    auto t = tween.core();
    if (s == nullptr || !s->CanAdd(t, "Append")) return *this;
    TweenSystem::Detach(t);
    s->Insert(s->duration, t);
    return *this;
}

Sequence Sequence::Prepend(const Tween& tween) const {
    detail::SequenceCore* s = SequenceState();
    auto t = tween.core();
    if (s == nullptr || !s->CanAdd(t, "Prepend")) return *this;
    TweenSystem::Detach(t);
    s->Shift(t->Span());
    s->Insert(0, t);
    return *this;
}

Sequence Sequence::Join(const Tween& tween) const {
    detail::SequenceCore* s = SequenceState();
    auto t = tween.core();
    if (s == nullptr || !s->CanAdd(t, "Join")) return *this;
    TweenSystem::Detach(t);
    s->Insert(s->lastInsert, t);
    return *this;
}

Sequence Sequence::Insert(float atSeconds, const Tween& tween) const {
    detail::SequenceCore* s = SequenceState();
    auto t = tween.core();
    if (s == nullptr || !s->CanAdd(t, "Insert")) return *this;
    TweenSystem::Detach(t);
    s->Insert(ToNs(atSeconds), t);
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    detail::SequenceCore* s = SequenceState();
    if (s == nullptr || s->started) return *this;
    s->duration += ToNs(seconds);
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
    detail::SequenceCore* s = SequenceState();
    if (s == nullptr || s->started) return *this;
    s->Shift(ToNs(seconds));
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    detail::SequenceCore* s = SequenceState();
    if (s == nullptr || s->started) return *this;
    s->InsertCallback(s->duration, std::move(callback));
    return *this;
}

Sequence Sequence::PrependCallback(std::function<void()> callback) const {
    detail::SequenceCore* s = SequenceState();
    if (s == nullptr || s->started) return *this;
    s->InsertCallback(0, std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> callback) const {
    detail::SequenceCore* s = SequenceState();
    if (s == nullptr || s->started) return *this;
    s->InsertCallback(ToNs(atSeconds), std::move(callback));
    return *this;
}

}  // namespace engine::tween
