#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Camera;
class Canvas;
class PointerEventData;

// Lets the pointer hit the graphics of the canvas on its object (a nested
// canvas needs its own raycaster; a world-space canvas needs a camera). A graphic is hit when it is drawn, not
// culled, a raycast target, the point lies in its rectangle (less its
// raycast padding) and every filter above lets it through (canvas groups
// that block raycasts, masks whose rectangle holds the point).
class GraphicRaycaster : public UIBehaviour {
    ENGINE_CLASS(GraphicRaycaster, UIBehaviour)
public:
    ~GraphicRaycaster() override;

    // Skip graphics turned away from the viewer.
    bool ignoreReversedGraphics() const { return ignoreReversedGraphics_; }
    void SetIgnoreReversedGraphics(bool value) { ignoreReversedGraphics_ = value; }

    Canvas* canvas() const;
    // nullptr for overlay canvases; the canvas's world camera (or the main
    // camera) for a world-space one.
    Camera* eventCamera() const;
    // Appends the hits, topmost first.
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitOwnFields(FieldVisitor& v);

private:
    bool ignoreReversedGraphics_ = true;
    bool registered_ = false;
    mutable Ref<Canvas> canvas_;
};

}  // namespace engine
