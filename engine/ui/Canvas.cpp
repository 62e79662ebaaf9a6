/*
 * Registers a canvas with the UISystem while it is enabled, finds the root canvas above it and
 * fits a screen-space root to the screen. Changes that affect the rectangle end in
 * UpdateScreenRect, which leaves disabled, nested and world-space canvases alone; changes of
 * sorting only mark the draw order. Scale factor and pixels per unit are read from the root, so a
 * nested canvas's own values have no effect on its getters until it becomes a root. Two caches,
 * for the root and for the last sizing, compare version counters to skip repeated work.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/FastCast.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"

ENGINE_COMPONENT(engine::Canvas)

namespace engine {

Canvas::~Canvas() = default;

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    UpdateScreenRect();
}

void Canvas::SetSortingOrder(int order) {
    if (order == sortingOrder_) return;
    sortingOrder_ = order;
    UISystem::MarkCurrentDrawOrderChanged();
}

void Canvas::SetOverrideSorting(bool value) {
    if (value == overrideSorting_) return;
    overrideSorting_ = value;
    UISystem::MarkCurrentDrawOrderChanged();
}

float Canvas::referencePixelsPerUnit() const {
    const Canvas* root = rootCanvas();
    return root != nullptr && root != this ? root->referencePixelsPerUnit_ : referencePixelsPerUnit_;
}

void Canvas::SetReferencePixelsPerUnit(float value) {
    // A bad value is ignored and the previous one kept; the comparison also turns away NaN.
    if (value > 0.0f && std::isfinite(value)) referencePixelsPerUnit_ = value;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    return root != nullptr && root != this ? root->scaleFactor_ : scaleFactor_;
}

void Canvas::SetScaleFactor(float value) {
    // Zero, negative or non-finite factors would collapse the rectangle.
    if (!(value > 0.0f) || !std::isfinite(value)) return;
    if (value == scaleFactor_) return;
    scaleFactor_ = value;
    UpdateScreenRect();
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

Canvas* Canvas::rootCanvas() const {
    const Transform* own = transform();
    const UISystem* ui = own != nullptr && Engine::HasCurrent() ? Engine::Current().FindSystem<UISystem>() : nullptr;
    // The cached pointer may be used only if all of these match: the version covers moves in the
    // hierarchy, the epoch covers canvases changing elsewhere. Without a UISystem there is no
    // epoch to compare, so the walk below runs each time.
    if (ui != nullptr && root_ != nullptr && rootFor_ == own && rootVersion_ == own->version() &&
        rootEpoch_ == ui->canvasEpoch()) {
        return root_;
    }
    // Starts with this canvas, even a disabled one, so the result is never null.
    Canvas* root = const_cast<Canvas*>(this);
    for (const Transform* t = own != nullptr ? own->parent() : nullptr; t != nullptr; t = t->parent()) {
        // The walk goes on to the top, so the last hit is the outermost. With A above B above C
        // and B disabled, C gets A.
        if (Canvas* c = EnabledOn(*t->gameObject())) root = c;
    }
    if (ui != nullptr) {
        root_ = root;
        rootFor_ = own;
        rootVersion_ = own->version();
        rootEpoch_ = ui->canvasEpoch();
    }
    return root;
}

Canvas* Canvas::FirstOn(const Component& component, Ref<Canvas>& cache) {
    // The lookup is repeated while no canvas has been found, so one added later is still picked
    // up.
    if (Canvas* c = cache.get()) return c;
    Canvas* c = component.GetComponent<Canvas>();
    cache = Ref<Canvas>(c);
    return c;
}

Canvas* Canvas::EnabledOn(const GameObject& go) {
    const int count = go.componentCount();
    for (int i = 0; i < count; ++i) {
        auto* c = FastCast<Canvas>(go.GetComponentAtIndex(i));
        if (c != nullptr && c->isActiveAndEnabled()) return c;
    }
    return nullptr;
}

void Canvas::UpdateScreenRect() {
    if (!isActiveAndEnabled()) return;
    if (renderMode_ == RenderMode::WorldSpace || !isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (rt == nullptr) return;
    const int sw = UIScreen::width();
    const int sh = UIScreen::height();
    // Sizing again what nothing has touched since changes nothing.
    if (sized_.rect == rt && sized_.version == rt->version() && sized_.rectVersion == rt->rectVersion() &&
        sized_.width == sw && sized_.height == sh && sized_.scaleFactor == scaleFactor_) {
        return;
    }
    const float w = static_cast<float>(sw);
    const float h = static_cast<float>(sh);
    const float s = scaleFactor_;
    rt->SetAnchorMin(Vector2::zero());
    rt->SetAnchorMax(Vector2::zero());
    rt->SetPivot(Vector2(0.5f, 0.5f));
    // Size times scale gives the screen again: 1920 x 1080 at factor 2 becomes a 960 x 540
    // rectangle scaled by 2, centred at (960, 540).
    rt->SetSizeDelta(Vector2(w / s, h / s));
    const Vector3 scale(s, s, s);
    const Vector3& ls = rt->localScale();
    // Scale, position and rotation are written only when they differ, so a canvas already in place
    // causes no needless transform change.
    if (ls.x != s || ls.y != s || ls.z != s) rt->SetLocalScale(scale);
    const Vector3 centre(w * 0.5f, h * 0.5f, 0.0f);
    const Vector3 p = rt->position();
    if (p.x != centre.x || p.y != centre.y || p.z != centre.z) rt->SetPosition(centre);
    const Quaternion q = rt->rotation();
    if (q.x != 0.0f || q.y != 0.0f || q.z != 0.0f || q.w != 1.0f) rt->SetRotation(Quaternion::identity());
    // Remembered only when a pass now would set nothing (a handler of the
    // size change may have moved the rectangle again).
    auto exactly = [](const Vector2& a, float x, float y) { return a.x == x && a.y == y; };
    const Vector3& ls2 = rt->localScale();
    const Vector3 p2 = rt->position();
    const Quaternion q2 = rt->rotation();
    const bool settled = exactly(rt->anchorMin(), 0.0f, 0.0f) && exactly(rt->anchorMax(), 0.0f, 0.0f) &&
                         exactly(rt->pivot(), 0.5f, 0.5f) && exactly(rt->sizeDelta(), w / s, h / s) && ls2.x == s &&
                         ls2.y == s && ls2.z == s && p2.x == centre.x && p2.y == centre.y && p2.z == centre.z &&
                         q2.x == 0.0f && q2.y == 0.0f && q2.z == 0.0f && q2.w == 1.0f;
    // An empty record has a null rect and matches nothing, so the next call does the whole pass
    // again.
    sized_ = settled ? Sized{rt, rt->version(), rt->rectVersion(), sw, sh, s} : Sized{};
}

void Canvas::ForceUpdateCanvases() {
    if (!Engine::HasCurrent()) return;
    Engine::Current().GetSystem<UISystem>().ForceUpdate();
}

void Canvas::Awake() {
    RequireRectTransform();
    // A canvas counts for the canvases below from when it is added.
    if (Engine::HasCurrent()) Engine::Current().GetSystem<UISystem>().MarkCanvasesChanged();
}

void Canvas::OnEnable() {
    RequireRectTransform();
    // The flag pairs each AddCanvas with one RemoveCanvas, however often the callbacks run.
    if (!registered_) {
        renderOrder_ = Engine::Current().GetSystem<UISystem>().AddCanvas(this);
        registered_ = true;
    }
    UpdateScreenRect();
}

void Canvas::OnDisable() {
    if (registered_) {
        // The system is only looked up here, and a null result is accepted; the flag is cleared
        // either way.
        if (auto* ui = Engine::Current().FindSystem<UISystem>()) ui->RemoveCanvas(this);
        registered_ = false;
    }
}

// Does nothing more if OnDisable has already run, because the flag is then clear.
void Canvas::OnDestroy() { OnDisable(); }

void Canvas::OnTransformParentChanged() {
    // It may have become a root canvas or stopped being one.
    UISystem::MarkCurrentDrawOrderChanged();
    UpdateScreenRect();
}

// Settings only: registration, render order and the caches belong to the running scene. Members
// are handed over directly, so the checks in the setters do not apply here.
void Canvas::VisitOwnFields(FieldVisitor& v) {
    Field(v, "renderMode", renderMode_);
    Field(v, "sortingOrder", sortingOrder_);
    Field(v, "overrideSorting", overrideSorting_);
    Field(v, "pixelPerfect", pixelPerfect_);
    Field(v, "referencePixelsPerUnit", referencePixelsPerUnit_);
    Field(v, "scaleFactor", scaleFactor_);
    Field(v, "worldCamera", worldCamera_);
}

}  // namespace engine
