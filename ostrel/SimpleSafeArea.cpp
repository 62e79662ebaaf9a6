/*
 * Sizes and places a rectangle over the screen's safe area, converting pixels to reference units.
 * It refreshes on enabling, if so configured, and on each resolution change reported while
 * enabled.
 */
#include "ostrel/SimpleSafeArea.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "ostrel/ResolutionChecker.h"

namespace Ostrel::Common {

void SimpleSafeArea::OnEnable() {
    // The handler holds a Ref rather than a raw pointer, so it can check that the component still
    // exists before refreshing.
    engine::Ref<SimpleSafeArea> self(this);
    _subscription = ResolutionChecker::AddOnChangeResolution([self] {
        if (SimpleSafeArea* area = self.get()) area->Refresh();
    });
    if (_autoRefreshAtEnable) Refresh();
}

void SimpleSafeArea::OnDisable() {
    ResolutionChecker::RemoveOnChangeResolution(_subscription);
    _subscription = 0;
}

void SimpleSafeArea::Refresh() {
    engine::RectTransform* rt = _rectTransform.get();
    if (rt == nullptr) return;
    const engine::Resolution resolution = engine::Screen::currentResolution();
    const engine::Rect safe = engine::Screen::safeArea();
    if (resolution.width <= 0 || resolution.height <= 0) return;
    // The larger ratio wins: for 1080 x 2400 pixels against 720 x 1280 it is 0.667 rather than
    // 0.533, so a safe width of 1080 becomes 720.
    const float scale = std::max(_referenceResolution.x / static_cast<float>(resolution.width),
                                 _referenceResolution.y / static_cast<float>(resolution.height));
    // Anchors and pivot all sit at the parent's lower left corner, so position and size can be
    // written directly as the scaled rectangle.
    rt->SetAnchorMin({0.0f, 0.0f});
    rt->SetAnchorMax({0.0f, 0.0f});
    rt->SetPivot({0.0f, 0.0f});
    rt->SetAnchoredPosition({safe.xMin() * scale, safe.yMin() * scale});
    rt->SetSizeDelta({safe.width * scale, safe.height * scale});
}

void SimpleSafeArea::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_autoRefreshAtEnable", _autoRefreshAtEnable);
    engine::Field(v, "_rectTransform", _rectTransform);
    engine::Field(v, "_referenceResolution", _referenceResolution);
}

}  // namespace Ostrel::Common

ENGINE_COMPONENT(Ostrel::Common::SimpleSafeArea)
