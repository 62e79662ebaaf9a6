/*
 * Forwards From to the tween's core and tells whether a live handle refers to a sequence.
 */
#include "engine/ui/tween/Tween.h"

namespace engine::tween {

Tween Tween::From(bool isRelative) const {
    return With([&](detail::TweenCore& c) { c.MakeFrom(isRelative); });
}

bool Tween::isSequence() const {
    auto* c = Alive();
    return c != nullptr && c->isSequence();
}

}  // namespace engine::tween
