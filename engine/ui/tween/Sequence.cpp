/*
 * Implements the handle side of building a timeline. Each adding call turns the handle into its
 * SequenceCore, checks that items may still be added, places the item and returns the same handle
 * for chaining; a dead handle or a refused item leaves the timeline as it was. Adding a tween goes
 * CanAdd, Detach, Insert in that order: a refused tween is not detached, and Span is read only
 * after CanAdd has replaced endless loops.
 */
#include "engine/ui/tween/Sequence.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/ui/tween/TweenSystem.h"

namespace engine::tween {

using detail::ToNs;

// A handle can be built from any TweenCore, so the cast is made only once the core says it is a
// sequence.
detail::SequenceCore* Sequence::SequenceState() const {
    auto* c = Alive();
    return c != nullptr && c->isSequence() ? static_cast<detail::SequenceCore*>(c) : nullptr;
}

detail::SequenceCore* Sequence::Editable(const char* what) const {
    detail::SequenceCore* s = SequenceState();
    if (s != nullptr && s->started) {
        Debug::LogWarning(std::string("Sequence.") + what + ": the sequence has already started; nothing is added");
        return nullptr;
    }
    return s;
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
    // Room is made first, so the tween put at 0 is not itself moved.
    s->Shift(t->Span());
    s->Insert(0, t);
    return *this;
}

Sequence Sequence::Join(const Tween& tween) const {
    detail::SequenceCore* s = SequenceState();
    auto t = tween.core();
    if (s == nullptr || !s->CanAdd(t, "Join")) return *this;
    TweenSystem::Detach(t);
    // Appended intervals and callbacks leave lastInsert alone, so Join still lines up with the
    // last tween.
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
    detail::SequenceCore* s = Editable("AppendInterval");
    if (s == nullptr) return *this;
    // An interval is no item, just a longer timeline: 2 s plus 0.5 s makes the next Append start
    // at 2.5 s.
    s->duration = detail::SaturatingAdd(s->duration, ToNs(seconds));
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
    detail::SequenceCore* s = Editable("PrependInterval");
    if (s == nullptr) return *this;
    s->Shift(ToNs(seconds));
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    detail::SequenceCore* s = Editable("AppendCallback");
    if (s == nullptr) return *this;
    s->InsertCallback(s->duration, std::move(callback));
    return *this;
}

Sequence Sequence::PrependCallback(std::function<void()> callback) const {
    detail::SequenceCore* s = Editable("PrependCallback");
    if (s == nullptr) return *this;
    s->InsertCallback(0, std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> callback) const {
    detail::SequenceCore* s = Editable("InsertCallback");
    if (s == nullptr) return *this;
    s->InsertCallback(ToNs(atSeconds), std::move(callback));
    return *this;
}

}  // namespace engine::tween
