#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/GUILabelCommand.h"
#include "engine/ui/UIDrawItem.h"

namespace engine {

class Canvas;
class CanvasScaler;
class EventSystem;
class Graphic;
class GraphicRaycaster;
class LayoutGroup;
class RectTransform;
class Selectable;
class Transform;

// Runs the UI each frame.
//
// OnFrameStart (right after input, before fixed steps and Update): canvas
// scalers and overlay rectangles, pending layout rebuilds, the drawing order,
// then the current EventSystem handles this frame's pointer and keys, so a
// press is answered in the frame Input reports it and Update sees its effect.
//
// OnRender (after LateUpdate): scalers, layout, selection transitions, the
// drawing order and meshes (drawList()), then the immediate-mode pass
// (IOnGUI::OnGUI). Its slot comes before Render's, so the renderer reads a
// finished draw list.
class UISystem : public EngineSystem {
public:
    ~UISystem() override;

    static constexpr SystemSlot kSlot = SystemSlot::UI;
    void OnFrameStart() override;
    void OnRender() override;

    // Whether OnRender builds the draw list (a run that draws nothing can skip it).
    bool drawing() const { return drawing_; }
    void SetDrawing(bool value) { drawing_ = value; }

    // ---- registries ----
    // Returns the canvas's render order.
    int AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    void AddScaler(CanvasScaler* scaler);
    void RemoveScaler(CanvasScaler* scaler);
    void AddEventSystem(EventSystem* system);
    void RemoveEventSystem(EventSystem* system);
    // The first enabled event system.
    EventSystem* currentEventSystem() const;
    void SetCurrentEventSystem(EventSystem* system);
    void AddRaycaster(GraphicRaycaster* raycaster);
    void RemoveRaycaster(GraphicRaycaster* raycaster);
    std::vector<GraphicRaycaster*> raycasters() const;
    // The enabled raycaster on that canvas's object, or nullptr.
    GraphicRaycaster* RaycasterFor(const Canvas* canvas) const;
    void AddSelectable(Selectable* selectable);
    void RemoveSelectable(Selectable* selectable);
    void AddLayoutGroup(LayoutGroup* group);
    void RemoveLayoutGroup(LayoutGroup* group);

    // ---- layout ----
    void MarkLayoutRootForRebuild(RectTransform* root);
    bool isRebuildingLayout() const { return rebuildingLayout_; }
    // Rebuilds every marked root, parents first.
    void RebuildLayout();
    void RebuildLayoutRoot(RectTransform* root);

    // Scalers, overlay rectangles, layout and the draw list, now.
    void ForceUpdate();
    // The graphics of the last pass in drawing order (bottom first).
    const std::vector<UIDrawItem>& drawList() const { return drawList_; }

    // ---- immediate mode ----
    // Counts the IOnGUI objects; the pass looks for them only while there are some.
    void AddGUIHandler() { ++guiHandlers_; }
    void RemoveGUIHandler() {
        if (guiHandlers_ > 0) --guiHandlers_;
    }
    bool inGUIPass() const { return inGUIPass_; }
    std::vector<GUILabelCommand>& guiLabels() { return guiLabels_; }
    Color& guiColor() { return guiColor_; }
    Color& guiContentColor() { return guiContentColor_; }

private:
    void UpdateCanvases();
    void CheckLayoutGroups();
    void UpdateSelectables();
    void BuildDrawList(bool withMeshes);
    void RunGUI();

    std::vector<Ref<Canvas>> canvases_;
    int nextCanvasOrder_ = 0;
    std::vector<Ref<CanvasScaler>> scalers_;
    std::vector<Ref<EventSystem>> eventSystems_;
    std::vector<Ref<GraphicRaycaster>> raycasters_;
    std::vector<Ref<Selectable>> selectables_;
    std::vector<Ref<LayoutGroup>> layoutGroups_;

    std::vector<Ref<RectTransform>> layoutQueue_;
    bool rebuildingLayout_ = false;
    bool drawing_ = true;

    std::vector<UIDrawItem> drawList_;
    std::vector<Ref<Graphic>> placed_;  // graphics given a depth by the last pass

    std::vector<GUILabelCommand> guiLabels_;
    Color guiColor_ = Color::white();
    Color guiContentColor_ = Color::white();
    bool inGUIPass_ = false;
    int guiHandlers_ = 0;
};

}  // namespace engine
