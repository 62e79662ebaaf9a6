#pragma once

#include "engine/core/Ref.h"
#include "ostrel/Navigator/NavigatorUnit.h"
#include "ostrel/Navigator/NavigatorView.h"
#include "ostrel/Navigator/WorldArrow.h"

namespace Ostrel::Common::Navigator {

// Shows the target with a world marker while it is well inside the camera's
// view, otherwise with a screen arrow turned to its compass direction (not
// while the engine draws no frames: the marks then stay as they are).
// NavigatorUnit_FakePlayer builds on it.
class NavigatorUnit_Default : public NavigatorUnit {
    ENGINE_CLASS(NavigatorUnit_Default, NavigatorUnit)
public:
    bool IsVisible() const override;
    void SetIsVisible(bool value) override;

    void VisitOwnFields(engine::FieldVisitor& v);

protected:
    void OnInit() override;
    void OnRelease() override {}
    void OnPlay() override;
    void OnStop() override;
    void Refresh(engine::Transform& targetTF, float offsetY) override;

protected:
    void HideAll();

    engine::Ref<WorldArrow> _arrow;
    engine::Ref<NavigatorView> _view;
    float _viewportPaddingX = 0.05f;
    float _viewportPaddingY = 0.025f;
};

}  // namespace Ostrel::Common::Navigator
