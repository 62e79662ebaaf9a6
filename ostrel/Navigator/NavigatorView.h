/*
 * Declares the screen arrow that NavigatorUnit_Default switches on when the target is out of view.
 * Its visible flag drives an animation and is independent of SetActive, which switches the whole
 * object.
 */
#pragma once

#include "Nimbrel/Util/BehaviourBase.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class RectTransform;
}  // namespace engine

namespace Ostrel::Common::Navigator {

// The screen-space arrow turned toward the target's compass direction.
class NavigatorView : public Velmora::Util::BehaviourBase {
    ENGINE_CLASS(NavigatorView, Velmora::Util::BehaviourBase)
public:
    // Seconds the arrow rests in the centre after being enabled.
    static constexpr float WAIT_UPDATE_TIME = 0.1f;
    static int ANIM_SHOW();

    bool IsVisible() const { return _isVisible; }
    void SetIsVisible(bool value);
    float TargetAngleY() const { return _targetAngleY; }
    void SetTargetAngleY(float angle);
    void Init() {}
    void Release() {}
    void SetActive(bool active);
    void UpdateArrow();

    void OnEnable() override;
    void VisitOwnFields(engine::FieldVisitor& v);

private:
    engine::Ref<engine::Animator> _anim;
    engine::Ref<engine::RectTransform> _viewportRTF;
    engine::Ref<engine::RectTransform> _arrowPivotRTF;
    // How far the pivot is moved up its local y axis once the wait is over.
    float _arrowDist = 250.0f;
    bool _isVisible = true;
    float _targetAngleY = 0.0f;
    float _nextUpdatableAt = 0.0f;
};

}  // namespace Ostrel::Common::Navigator
