/*
 * Turns a pointer position into a list of hit graphics for one canvas. While enabled, the
 * component is registered with the UISystem, which also holds the shared draw list and, for each
 * canvas, the indices of its raycast targets. Raycast walks those indices from the top down, puts
 * each graphic through a chain of tests from plain flags to geometry to the graphic's own filters,
 * and appends a result for each one that passes. The results vector is not cleared, so earlier
 * entries stay in front.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UISystem.h"

ENGINE_COMPONENT(engine::GraphicRaycaster)

namespace engine {

GraphicRaycaster::~GraphicRaycaster() = default;

Canvas* GraphicRaycaster::canvas() const { return Canvas::FirstOn(*this, canvas_); }

namespace {
Camera* EventCameraOf(const Canvas* c) {
    // Canvases in other render modes get no camera even if one is assigned, so their points are
    // tested without one.
    if (c == nullptr || c->renderMode() != RenderMode::WorldSpace) return nullptr;
    if (Camera* cam = c->worldCamera()) return cam;
    return Camera::main();
}
}  // namespace

Camera* GraphicRaycaster::eventCamera() const { return EventCameraOf(canvas()); }

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Canvas* own = canvas();
    if (own == nullptr || !own->isActiveAndEnabled() || !Engine::HasCurrent()) return;
    UISystem* ui = Engine::Current().FindSystem<UISystem>();
    if (ui == nullptr) return;
    const Vector2 point = eventData.position();
    Camera* cam = EventCameraOf(own);
    // A world-space canvas without a camera cannot be pointed at.
    if (own->renderMode() == RenderMode::WorldSpace && cam == nullptr) return;
    const auto& items = ui->drawList();
    // These are positions in the full draw list, not graphics, so each must be looked up in items.
    const std::span<const std::uint32_t> ownItems = ui->raycastTargetsOf(own);
    float index = 0.0f;
    // The draw list is bottom first: walk it backwards for topmost first.
    for (std::size_t k = ownItems.size(); k-- > 0;) {
        const std::size_t i = ownItems[k];
        const UIDrawItem& item = items[i];
        Graphic* g = item.graphic.get();
        if (g == nullptr || item.canvas.get() != own) continue;
        if (!g->isActiveAndEnabled() || !g->raycastTarget() || g->canvasRenderer().cull() || g->depth() == -1) continue;
        RectTransform* rt = g->rectTransform();
        if (rt == nullptr || !RectTransformUtility::RectangleContainsScreenPoint(rt, point, cam, g->raycastPadding())) {
            continue;
        }
        if (!g->Raycast(point, cam)) continue;
        // The dot product compares the graphic's forward direction with the view direction.
        // Unturned it is 1; turned by 180 degrees it is -1 and the graphic is skipped. An edge-on
        // graphic gives 0 and is skipped too.
        if (ignoreReversedGraphics_) {
            const Vector3 dir = rt->rotation() * Vector3::forward();
            const Vector3 view = cam != nullptr ? cam->transform()->rotation() * Vector3::forward() : Vector3::forward();
            if (Vector3::Dot(view, dir) <= 0.0f) continue;
        }
        RaycastResult r;
        r.gameObject = Ref<GameObject>(g->gameObject());
        r.module = Ref<GraphicRaycaster>(this);
        // Counts accepted hits in this call, so the topmost one gets 0 and skipped graphics leave
        // no gaps.
        r.index = index;
        index += 1.0f;
        r.depth = g->depth();
        r.sortingOrder = item.sortingOrder;
        r.drawOrder = static_cast<int>(i);
        r.screenPosition = point;
        RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, point, cam, r.worldPosition);
        // Without a camera, distance keeps the value RaycastResult starts with.
        if (cam != nullptr) r.distance = Vector3::Distance(cam->transform()->position(), r.worldPosition);
        r.worldNormal = rt->rotation() * Vector3::back();
        results.push_back(r);
    }
}

void GraphicRaycaster::Awake() { RequireRectTransform(); }

// The registered_ flag pairs each AddRaycaster with one removal, so a repeated enable does not
// register twice.
void GraphicRaycaster::OnEnable() {
    if (!registered_) {
        Engine::Current().GetSystem<UISystem>().AddRaycaster(this);
        registered_ = true;
    }
}

void GraphicRaycaster::OnDisable() {
    if (registered_) {
        // The system may be gone by now, so it is looked up without being required; the flag is
        // cleared either way.
        if (auto* ui = Engine::Current().FindSystem<UISystem>()) ui->RemoveRaycaster(this);
        registered_ = false;
    }
}

void GraphicRaycaster::OnDestroy() { OnDisable(); }

void GraphicRaycaster::VisitOwnFields(FieldVisitor& v) {
    Field(v, "ignoreReversedGraphics", ignoreReversedGraphics_);
}

}  // namespace engine
