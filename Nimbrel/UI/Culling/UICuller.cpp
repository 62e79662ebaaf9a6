/*
 * Turns a per-frame visibility test into change notifications, then runs the OnLateUpdate hook.
 */
#include "Nimbrel/UI/Culling/UICuller.h"

#include "Nimbrel/UI/Culling/UICullingHelper.h"

namespace Velmora::UI::Culling {

void UICuller::LateUpdate() {
    UICullingHelper::CheckVisibility(RTF(), Viewport(), [this](bool visible) {
        if (visible == _isVisible) return;
        // Stored first, so IsVisible already agrees inside OnChangeVisible.
        _isVisible = visible;
        OnChangeVisible(visible);
    });
    OnLateUpdate();
}

}  // namespace Velmora::UI::Culling
