/*
 * Chooses on every drawn refresh between a marker in the world and an arrow on the screen, by
 * projecting the target into the main camera's viewport. Initialising, playing and stopping hide
 * both marks, so nothing shows until Refresh has picked one. Hiding here switches objects on and
 * off, while SetIsVisible sets a separate flag on the view and leaves the world marker alone.
 */
#include "ostrel/Navigator/NavigatorUnit_Default.h"

#include "Nimbrel/Util/Extensions/TransformExtensions.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace Ostrel::Common::Navigator {

bool NavigatorUnit_Default::IsVisible() const {
    NavigatorView* view = _view.get();
    return view != nullptr && view->IsVisible();
}

void NavigatorUnit_Default::SetIsVisible(bool value) {
    if (NavigatorView* view = _view.get()) view->SetIsVisible(value);
}

void NavigatorUnit_Default::HideAll() {
    if (WorldArrow* arrow = _arrow.get()) arrow->SetActive(false);
    if (NavigatorView* view = _view.get()) view->SetActive(false);
}

void NavigatorUnit_Default::OnInit() { HideAll(); }
void NavigatorUnit_Default::OnPlay() { HideAll(); }
void NavigatorUnit_Default::OnStop() { HideAll(); }

void NavigatorUnit_Default::Refresh(engine::Transform& targetTF, float /*offsetY*/) {
    // The marks only show: while nothing draws they stay as they are.
    if (!engine::Engine::CurrentDrawsFrames()) return;
    // Without a main camera there is nothing to project with, so the marks keep their last state.
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return;
    const engine::Vector3 target = targetTF.position();
    const engine::Vector3 vp = camera->WorldToViewportPoint(target);
    // The padding narrows the view on each side: with the defaults a target at x 0.94 is inside,
    // while one at x 0.96 gets the screen arrow.
    const bool inView = vp.x > _viewportPaddingX && vp.x < 1.0f - _viewportPaddingX && vp.y > _viewportPaddingY &&
                        vp.y < 1.0f - _viewportPaddingY;
    WorldArrow* arrow = _arrow.get();
    NavigatorView* view = _view.get();
    if (inView) {
        if (arrow != nullptr) {
            arrow->SetWorldPoint(target);
            arrow->SetActive(true);
        }
        if (view != nullptr) view->SetActive(false);
    } else {
        // Without a start transform no direction can be worked out; the view is still shown and
        // keeps the angle it was last given.
        if (view != nullptr && StartTF() != nullptr) {
            view->SetTargetAngleY(Velmora::Util::TransformExtensions::LookAngle_OnlyYAxis(*StartTF(), target));
        }
        if (arrow != nullptr) arrow->SetActive(false);
        if (view != nullptr) view->SetActive(true);
    }
}

void NavigatorUnit_Default::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_arrow", _arrow);
    engine::Field(v, "_view", _view);
    engine::Field(v, "_viewportPaddingX", _viewportPaddingX);
    engine::Field(v, "_viewportPaddingY", _viewportPaddingY);

}

}  // namespace Ostrel::Common::Navigator

ENGINE_COMPONENT(Ostrel::Common::Navigator::NavigatorUnit_Default)
