#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/GUILabelCommand.h"
#include "engine/ui/RegistrySnapshot.h"
#include "engine/ui/UIDrawItem.h"

namespace engine {

class Canvas;
class CanvasScaler;
class EventSystem;
class Graphic;
class GraphicRaycaster;
class LayoutGroup;
class RectMask2D;
class RectTransform;
class Selectable;
class Transform;

// Runs the UI each frame.
//
// OnFrameStart (right after input, before fixed steps and Update): canvas
// scalers and overlay rectangles, pending layout rebuilds, the drawing order
// (when it may have changed since the last pass), then the current
// EventSystem handles this frame's pointer and keys, so a press is answered
// in the frame Input reports it and Update sees its effect.
//
// OnRender (after LateUpdate): scalers, layout, selection transitions, the
// drawing order and meshes (drawList(); not while the engine draws no
// frames), then the immediate-mode pass (IOnGUI::OnGUI). Its slot comes
// before Render's, so the renderer reads a finished draw list.
class UISystem : public EngineSystem {
public:
    ~UISystem() override;

    static constexpr SystemSlot kSlot = SystemSlot::UI;
    void OnFrameStart() override;
    void OnRender() override;

    // ---- registries ----
    // Returns the canvas's render order.
    int AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    // Counts the canvases enabled, disabled and added (whatever a canvas
    // worked out from the canvases above it may have changed since).
    std::uint64_t canvasEpoch() const { return canvasEpoch_; }
    void MarkCanvasesChanged() { ++canvasEpoch_; }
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
    // Calls f(GraphicRaycaster*) for each one; f may change the registry.
    template <class F>
    void ForEachRaycaster(F&& f) {
        for (GraphicRaycaster* r : RegistrySnapshot(raycasters_, raycasterScratch_)) f(r);
    }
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
    // The graphics of the last pass in drawing order (bottom first). Between
    // drawn frames (or when nothing draws) the pass before the pointer is
    // handled keeps the list while the order, membership and culling are
    // unchanged; then the tints, sprites and masks may be those of an earlier
    // pass (what is drawn is always rebuilt first).
    const std::vector<UIDrawItem>& drawList() const { return drawList_; }
    // Where in drawList() the raycast targets drawn on that canvas are
    // (bottom first), as the last pass placed them; a graphic made a target
    // since is listed too.
    std::span<const std::uint32_t> raycastTargetsOf(const Canvas* canvas) const;
    // A graphic became a raycast target (for the current engine's UI).
    static void MarkCurrentRaycastTargetsChanged();
    // A canvas, graphic or rectangle mask was enabled, disabled, added,
    // removed or re-sorted: the next pass rebuilds the drawing order. Changes
    // of the hierarchy (parents, sibling order, active objects, components)
    // and of what the rectangle masks cut are found by the pass itself.
    void MarkDrawOrderChanged() { drawOrderChanged_ = true; }
    // The same for the current engine's UI, if there is one.
    static void MarkCurrentDrawOrderChanged();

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
    void IndexByCanvas() const;
    // Whether a pass now would give the list of the last one (meshes apart).
    bool DrawOrderUnchanged() const;
    bool VisitUnchanged(const Transform* t, std::size_t& next) const;
    void RunGUI();

    std::vector<Ref<Canvas>> canvases_;
    int nextCanvasOrder_ = 0;
    std::uint64_t canvasEpoch_ = 0;
    std::vector<Ref<CanvasScaler>> scalers_;
    std::vector<Ref<EventSystem>> eventSystems_;
    std::vector<Ref<GraphicRaycaster>> raycasters_;
    std::vector<Ref<Selectable>> selectables_;
    std::vector<Ref<LayoutGroup>> layoutGroups_;

    std::vector<Ref<RectTransform>> layoutQueue_;
    bool rebuildingLayout_ = false;

    std::vector<UIDrawItem> drawList_;
    // The raycast targets of drawList_ by canvas (entries with no canvas are spare).
    struct CanvasItems {
        const Canvas* canvas = nullptr;
        std::vector<std::uint32_t> items;
    };
    mutable std::vector<CanvasItems> canvasItems_;
    mutable bool targetsChanged_ = false;
    std::vector<Ref<Graphic>> placed_;  // graphics given a depth by the last pass

    // What the last pass read, to tell whether the next would differ.
    bool drawOrderChanged_ = true;
    int buildDepth_ = 0;
    // Every object it visited, in visiting order.
    struct Visited {
        const Transform* transform;
        std::size_t children;
        int components;
        bool active;
    };
    std::vector<Visited> visited_;
    std::vector<Ref<Canvas>> roots_;
    // The rectangle masks met and their clip areas.
    struct Clip {
        Ref<RectMask2D> mask;
        Rect rect;
    };
    std::vector<Clip> clips_;
    // The graphics below a rectangle mask: whether they were clipped and culled.
    struct Clipped {
        Ref<Graphic> graphic;
        Rect clip;
        bool clipped;
        bool culled;
    };
    std::vector<Clipped> clipped_;

    // Copies of the registries walked this frame (their capacity kept).
    RegistrySnapshot<CanvasScaler>::Scratch scalerScratch_;
    RegistrySnapshot<Canvas>::Scratch canvasScratch_;
    RegistrySnapshot<LayoutGroup>::Scratch layoutGroupScratch_;
    RegistrySnapshot<Selectable>::Scratch selectableScratch_;
    RegistrySnapshot<Graphic>::Scratch placedScratch_;
    RegistrySnapshot<GraphicRaycaster>::Scratch raycasterScratch_;

    std::vector<GUILabelCommand> guiLabels_;
    Color guiColor_ = Color::white();
    Color guiContentColor_ = Color::white();
    bool inGUIPass_ = false;
    int guiHandlers_ = 0;
};

}  // namespace engine
