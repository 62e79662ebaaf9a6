/*
 * Switches an arrow's animation between shown and hidden and reports whether it has finished
 * hiding. The trail uses that answer to decide between blending and jumping.
 */
#include "ostrel/Navigator/PathArrow.h"

#include "engine/animation/Animator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

namespace Ostrel::Common::Navigator {

int PathArrow::ANIM_SHOW() {
    static const int id = engine::Animator::StringToHash("show");
    return id;
}

int PathArrow::ANIM_TAG_HIDE() {
    static const int id = engine::Animator::StringToHash("hide");
    return id;
}

void PathArrow::SetShow(bool show) {
    _isShowing = show;
    if (engine::Animator* anim = _anim.get()) anim->SetBool(ANIM_SHOW(), show);
}

// After SetShow(false) this stays true until layer 0 reaches a state tagged "hide", so a fading
// arrow still counts as animating.
bool PathArrow::IsAnimating() const {
    engine::Animator* anim = _anim.get();
    if (anim == nullptr) return false;
    return anim->GetCurrentAnimatorStateInfo(0).tagHash() != ANIM_TAG_HIDE();
}

void PathArrow::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_anim", _anim);
}

}  // namespace Ostrel::Common::Navigator

ENGINE_COMPONENT(Ostrel::Common::Navigator::PathArrow)
