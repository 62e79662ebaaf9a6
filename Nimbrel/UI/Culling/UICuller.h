#pragma once

#include "engine/ui/UIBehaviour.h"

namespace engine {
class RectTransform;
}

namespace Velmora::UI::Culling {

// Tells a UI element, after each frame's work, whether it overlaps its
// viewport, calling OnChangeVisible when that changes. It starts invisible: an
// element visible on its first frame hears OnChangeVisible(true) then, one that
// is never visible hears nothing.
class UICuller : public engine::UIBehaviour {
    ENGINE_CLASS(UICuller, engine::UIBehaviour)
public:
    virtual engine::RectTransform* RTF() const = 0;
    bool IsVisible() const { return _isVisible; }

    void LateUpdate() override;

protected:
    virtual engine::RectTransform* Viewport() const = 0;
    virtual void OnChangeVisible(bool isVisible) = 0;
    virtual void OnLateUpdate() {}

private:
    bool _isVisible = false;
};

}  // namespace Velmora::UI::Culling
