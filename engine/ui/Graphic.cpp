/*
 * Keeps a UI element's geometry, layout requests, raycast answer and colour fades up to date.
 * Setters and callbacks mostly just mark state dirty, and mesh() rebuilds the vertices when they
 * are next read. Layout changes go to LayoutRebuilder, while changes of draw order or raycast
 * targets are reported to UISystem. Cross-fades work on the canvas renderer's colour and leave
 * color_ and the mesh untouched.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/IMeshModifier.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VertexHelper.h"
#include "engine/ui/tween/DOTween.h"

namespace engine {

Graphic::~Graphic() = default;

void Graphic::SetColor(const Color& value) {
    // Channels are compared exactly, so any real change counts, while setting the same colour
    // again costs no rebuild. The colour is baked into the vertices, which is why they are marked
    // rather than the material.
    if (value.r == color_.r && value.g == color_.g && value.b == color_.b && value.a == color_.a) return;
    color_ = value;
    SetVerticesDirty();
}

// Searches from this object upwards on each call, so the nearest enabled canvas wins and the
// result follows reparenting. It is nullptr when no enabled canvas lies above.
Canvas* Graphic::canvas() const {
    for (const Transform* t = transform(); t != nullptr; t = t->parent()) {
        if (Canvas* c = Canvas::EnabledOn(*t->gameObject())) return c;
    }
    return nullptr;
}

std::shared_ptr<Texture2D> Graphic::mainTexture() const { return Texture2D::whiteTexture(); }

void Graphic::SetMaterial(std::shared_ptr<Material> material) {
    // Pointers are compared, so passing the same material after editing its contents marks
    // nothing.
    if (material == material_) return;
    material_ = std::move(material);
    SetMaterialDirty();
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

void Graphic::SetVerticesDirty() { verticesDirty_ = true; }

void Graphic::SetLayoutDirty() {
    if (!Engine::HasCurrent()) return;
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

// The reference is to the member that the next rebuild overwrites, so compare the mesh version
// before relying on data taken from it earlier.
const UIMesh& Graphic::mesh() {
    if (verticesDirty_) Rebuild();
    return mesh_;
}

// Modifiers run in component order on one shared VertexHelper, so each works on the output of
// those before it. Without a RectTransform the helper stays empty and so does the mesh.
void Graphic::Rebuild() {
    VertexHelper vh;
    if (rectTransform() != nullptr) {
        try {
            OnPopulateMesh(vh);
            // Modifiers get the call whether or not they are enabled (they check themselves).
            for (Component* c : gameObject()->components()) {
                if (auto* m = dynamic_cast<IMeshModifier*>(c)) m->ModifyMesh(vh);
            }
        } catch (...) {
            Debug::LogException(std::current_exception());
            // Drops whatever was built before the exception, so a half-populated mesh is not
            // drawn.
            vh.Clear();
        }
    }
    vh.FillMesh(mesh_);
    // Cleared after a failure as well: a throwing populate or modifier is not retried on each
    // read, only after something marks the vertices dirty again.
    verticesDirty_ = false;
    ++meshVersion_;
}

Rect Graphic::GetPixelAdjustedRect() const {
    const RectTransform* rt = rectTransform();
    return rt != nullptr ? rt->rect() : Rect();
}

// A rect from (0, 0) to (100, 50) gives corners (0, 0), (0, 50), (100, 50), (100, 0), with UVs
// running from 0 to 1 in the same order. The two triangles share the 0-2 diagonal and wind the
// same way.
void Graphic::OnPopulateMesh(VertexHelper& vh) {
    const Rect r = GetPixelAdjustedRect();
    const Color32 c(color_);
    vh.Clear();
    vh.AddVert(Vector3(r.xMin(), r.yMin(), 0.0f), c, Vector4(0.0f, 0.0f));
    vh.AddVert(Vector3(r.xMin(), r.yMax(), 0.0f), c, Vector4(0.0f, 1.0f));
    vh.AddVert(Vector3(r.xMax(), r.yMax(), 0.0f), c, Vector4(1.0f, 1.0f));
    vh.AddVert(Vector3(r.xMax(), r.yMin(), 0.0f), c, Vector4(1.0f, 0.0f));
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

// Only asks the filters on this object and its ancestors; the point is not tested against the rect
// here. The first filter to refuse ends the walk with false.
bool Graphic::Raycast(const Vector2& screenPoint, const Camera* eventCamera) const {
    if (!isActiveAndEnabled()) return false;
    bool ignoreParentGroups = false;
    for (const Transform* t = transform(); t != nullptr; t = t->parent()) {
        bool continueUp = true;
        for (Component* c : t->gameObject()->components()) {
            if (auto* cv = dynamic_cast<Canvas*>(c); cv != nullptr && cv->isActiveAndEnabled() && cv->overrideSorting()) {
                // Ends the walk after this object instead of at once, so the remaining filters
                // beside the canvas still get their say.
                continueUp = false;
            }
            auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c);
            if (filter == nullptr) continue;
            bool valid = true;
            if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
                if (!group->enabled()) continue;
                // The group that sets ignoreParentGroups is still asked itself; only groups
                // visited after it are skipped. With such a group on a child and another on its
                // parent, the child's decides alone, while filters that are not groups keep being
                // asked all the way up.
                if (!ignoreParentGroups && group->ignoreParentGroups()) {
                    ignoreParentGroups = true;
                    valid = filter->IsRaycastLocationValid(screenPoint, eventCamera);
                } else if (!ignoreParentGroups) {
                    valid = filter->IsRaycastLocationValid(screenPoint, eventCamera);
                }
            } else {
                valid = filter->IsRaycastLocationValid(screenPoint, eventCamera);
            }
            if (!valid) return false;
        }
        if (!continueUp) break;
    }
    return true;
}

void Graphic::CrossFadeColor(const Color& targetColor, float duration, bool ignoreTimeScale, bool useAlpha,
                             bool useRGB) {
    if (!useRGB && !useAlpha) return;
    const Color current = canvasRenderer_.GetColor();
    // The running fade ends before the comparison below, so asking for the colour already shown
    // stops a fade where it is, and two fades never write the colour together.
    crossFade_.Kill();
    if (current.r == targetColor.r && current.g == targetColor.g && current.b == targetColor.b &&
        current.a == targetColor.a) {
        return;
    }
    // Channels not selected keep their current value: from (1, 1, 1, 1) to (1, 0, 0, 0.5) with
    // alpha alone, the end colour is (1, 1, 1, 0.5).
    auto blend = [useRGB, useAlpha](const Color& from, const Color& to) {
        Color c = from;
        if (useRGB) {
            c.r = to.r;
            c.g = to.g;
            c.b = to.b;
        }
        if (useAlpha) c.a = to.a;
        return c;
    };
    const Color end = blend(current, targetColor);
    // Written as a negation so that a NaN duration also takes the immediate path, along with zero
    // and negative ones. An inactive object or a missing engine sets the end colour directly too.
    if (!(duration > 0.0f) || !gameObject()->activeInHierarchy() || !Engine::HasCurrent()) {
        canvasRenderer_.SetColor(end);
        return;
    }
    // The tween's callbacks hold a Ref and test it on each call, since a raw pointer could dangle
    // once the graphic is destroyed.
    Ref<Graphic> self(this);
    crossFade_ = tween::DOTween::To([self]() { return self ? self->canvasRenderer_.GetColor() : Color::white(); },
                                    [self](Color c) {
                                        if (self) self->canvasRenderer_.SetColor(c);
                                    },
                                    end, duration)
                     .SetEase(tween::Ease::Linear)
                     .SetUpdate(ignoreTimeScale)
                     .SetLink(this);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // Starting from the current colour makes the equality test in CrossFadeColor depend on alpha
    // alone.
    Color target = canvasRenderer_.GetColor();
    target.a = alpha;
    CrossFadeColor(target, duration, ignoreTimeScale, true, false);
}

void Graphic::Awake() { RequireRectTransform(); }

// The RectTransform comes first because SetAllDirty hands it to the layout rebuilder.
void Graphic::OnEnable() {
    RequireRectTransform();
    SetAllDirty();
    UISystem::MarkCurrentDrawOrderChanged();
}

// Layout is marked because the surrounding elements may have to close the gap. Vertices and
// material can wait, as OnEnable marks everything again.
void Graphic::OnDisable() {
    SetLayoutDirty();
    canvasRenderer_.SetAbsoluteDepth(-1);
    UISystem::MarkCurrentDrawOrderChanged();
}

void Graphic::OnDestroy() { crossFade_.Kill(); }

void Graphic::OnRectTransformDimensionsChange() {
    // Skipping inactive objects loses nothing, since OnEnable marks everything dirty.
    if (gameObject() == nullptr || !gameObject()->activeInHierarchy()) return;
    SetVerticesDirty();
    if (Engine::HasCurrent()) {
        // A resize during a layout pass comes from the layout itself, and marking it again would
        // request another rebuild from inside the first. The vertices are marked either way,
        // because the quad depends on the rect.
        if (auto* ui = Engine::Current().FindSystem<UISystem>(); ui == nullptr || !ui->isRebuildingLayout()) {
            SetLayoutDirty();
        }
    }
}

void Graphic::OnTransformParentChanged() {
    if (isActiveAndEnabled()) SetAllDirty();
}

void Graphic::SetRaycastTarget(bool value) {
    // The raycasters walk the targets of the last pass: a new one must be listed.
    if (value && !raycastTarget_) UISystem::MarkCurrentRaycastTargetsChanged();
    raycastTarget_ = value;
}

void Graphic::VisitOwnFields(FieldVisitor& v) {
    Field(v, "color", color_);
    Field(v, "material", material_);
    Field(v, "raycastTarget", raycastTarget_);
    Field(v, "raycastPadding", raycastPadding_);
    // Visiting may write raycastTarget_ directly, bypassing SetRaycastTarget, so the raycasters
    // are told here. The test has to follow the Field calls to see the new value.
    if (raycastTarget_) UISystem::MarkCurrentRaycastTargetsChanged();
}

void Graphic::OnValidate() { verticesDirty_ = true; }

}  // namespace engine
