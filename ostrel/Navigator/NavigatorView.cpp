/*
 * Shows a direction by turning a viewport rectangle and pushing an arrow pivot outward. Enabling
 * puts the arrow back in the centre and starts a short wait; after that, each SetTargetAngleY call
 * applies the angle it is given. Nothing here runs per frame by itself, so the arrow moves only as
 * often as its caller supplies angles.
 */
#include "ostrel/Navigator/NavigatorView.h"

#include "engine/animation/Animator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/RectTransform.h"

namespace Ostrel::Common::Navigator {

int NavigatorView::ANIM_SHOW() {
    static const int id = engine::Animator::StringToHash("show");
    return id;
}

void NavigatorView::SetIsVisible(bool value) {
    _isVisible = value;
    if (engine::Animator* anim = _anim.get()) anim->SetBool(ANIM_SHOW(), value);
}

void NavigatorView::SetTargetAngleY(float angle) {
    _targetAngleY = angle;
    UpdateArrow();
}

void NavigatorView::SetActive(bool active) { gameObject()->SetActive(active); }

void NavigatorView::OnEnable() {
    if (engine::RectTransform* pivot = _arrowPivotRTF.get()) {
        pivot->SetAnchoredPosition({0.0f, 0.0f});
        pivot->SetLocalRotation(engine::Quaternion::identity());
    }
    _nextUpdatableAt = engine::Time::time() + WAIT_UPDATE_TIME;
    // The animator is given the remembered flag on each enabling, so a value set earlier still
    // counts.
    if (engine::Animator* anim = _anim.get()) anim->SetBool(ANIM_SHOW(), _isVisible);
}

void NavigatorView::UpdateArrow() {
    // During the wait the angle is only stored; the arrow stays centred until a call comes after
    // it.
    if (engine::Time::time() < _nextUpdatableAt) return;
    if (engine::RectTransform* pivot = _arrowPivotRTF.get()) pivot->SetAnchoredPosition({0.0f, _arrowDist});
    if (engine::RectTransform* viewport = _viewportRTF.get()) {
        // The sign is flipped: a target angle of 90 becomes a z rotation of -90.
        viewport->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, -_targetAngleY));
    }
}

void NavigatorView::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_anim", _anim);
    engine::Field(v, "_viewportRTF", _viewportRTF);
    engine::Field(v, "_arrowPivotRTF", _arrowPivotRTF);
    engine::Field(v, "_arrowDist", _arrowDist);
    engine::Field(v, "_isVisible", _isVisible);
}

}  // namespace Ostrel::Common::Navigator

ENGINE_COMPONENT(Ostrel::Common::Navigator::NavigatorView)
