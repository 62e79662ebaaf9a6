#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// The root of a UI tree (or a nested sorting group). A root overlay canvas
// covers the screen: its rectangle is the screen size divided by the scale
// factor, scaled by the scale factor and centred on the screen, so world
// space under it is screen pixels. Screen-space-camera canvases are laid
// out and hit as overlays. World-space canvases keep the rectangle they are
// given and are hit through their world camera.
//
// Drawing order: root canvases by sortingOrder, then in the order they were
// enabled; nested canvases draw with their parent unless overrideSorting.
class Canvas : public UIBehaviour {
    ENGINE_CLASS(Canvas, UIBehaviour)
public:
    ~Canvas() override;

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);
    // A nested canvas sorts by its own sortingOrder.
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value);
    bool pixelPerfect() const { return pixelPerfect_; }
    void SetPixelPerfect(bool value) { pixelPerfect_ = value; }
    // The camera that sees a world-space canvas (pointer rays come from it);
    // the main camera when none is set.
    Camera* worldCamera() const { return worldCamera_.get(); }
    void SetWorldCamera(Camera* camera) { worldCamera_ = Ref<Camera>(camera); }
    float referencePixelsPerUnit() const;
    void SetReferencePixelsPerUnit(float value);

    // The root canvas's scale factor (CanvasScaler sets it).
    float scaleFactor() const;
    void SetScaleFactor(float value);

    bool isRootCanvas() const;
    // The first active and enabled canvas on the object, or nullptr.
    static Canvas* EnabledOn(const GameObject& go);
    // The first canvas on the component's object, remembered in `cache`
    // (components are only ever added after it, so it stays the first until
    // it is destroyed).
    static Canvas* FirstOn(const Component& component, Ref<Canvas>& cache);
    // The outermost enabled canvas above (or this one). Kept while the
    // transform's version (it counts parent changes above too) and the UI
    // system's canvas epoch (canvases enabled or disabled) stay the same.
    Canvas* rootCanvas() const;
    // When this canvas was enabled relative to the others.
    int renderOrder() const { return renderOrder_; }

    // Scalers, overlay rectangles, layout and meshes brought up to date now.
    static void ForceUpdateCanvases();

    // Sizes an overlay root canvas to the screen (nothing to do while neither
    // the screen, the factor nor the rectangle changed since the last time).
    void UpdateScreenRect();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;
    void VisitOwnFields(FieldVisitor& v);

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    bool pixelPerfect_ = false;
    float referencePixelsPerUnit_ = 100.0f;
    float scaleFactor_ = 1.0f;
    Ref<Camera> worldCamera_;
    int renderOrder_ = 0;
    bool registered_ = false;
    // What the last UpdateScreenRect left the rectangle as.
    struct Sized {
        const RectTransform* rect = nullptr;
        std::uint64_t version = 0;
        std::uint64_t rectVersion = 0;
        int width = 0;
        int height = 0;
        float scaleFactor = 0.0f;
    };
    Sized sized_;
    mutable Canvas* root_ = nullptr;
    mutable const Transform* rootFor_ = nullptr;
    mutable std::uint64_t rootVersion_ = 0;
    mutable std::uint64_t rootEpoch_ = 0;
};

}  // namespace engine

ENGINE_ENUM(engine::RenderMode, {0, "ScreenSpaceOverlay"}, {1, "ScreenSpaceCamera"}, {2, "WorldSpace"});
