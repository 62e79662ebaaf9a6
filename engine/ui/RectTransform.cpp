/*
 * Keeps a rectangle's anchors, size and pivot in step with the Transform's local position. Setters
 * first call Sync, then change a setting and call Apply, which computes the rectangle and local
 * position and passes a changed rectangle on to components, children and the layout rebuilder.
 * Position changes from outside go the other way: the hooks compare with appliedLocal_ and derive
 * the anchored position. The applying_ flag separates the two directions, so the class's own
 * writes are not taken for outside moves.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UIBehaviour.h"

ENGINE_COMPONENT(engine::RectTransform)

namespace engine {

namespace {

// Compares exactly, without tolerance, so even a tiny change counts as one.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }

}  // namespace

RectTransform::~RectTransform() = default;

// ---- synchronisation ----

void RectTransform::Sync() const {
    if (synced_) return;
    auto* self = const_cast<RectTransform*>(this);
    // Set before the work below, because Apply notifies components, and one that reads rect()
    // would otherwise enter Sync again.
    self->synced_ = true;
    self->lastParent_ = Ref<Transform>(parent());
    // Must come before Apply, which would otherwise move the object to the default anchored
    // position.
    self->DeriveAnchoredPosition();
    self->Apply();
    // Children placed under the plain transform this one replaced.
    for (Transform* c : children()) {
        if (auto* rt = dynamic_cast<RectTransform*>(c)) rt->ParentRectChanged();
    }
}

Rect RectTransform::ParentRect() const {
    if (RectTransform* p = parentRectTransform()) {
        // The parent may not have been synced yet; this climbs the chain until a synced ancestor
        // or one without a RectTransform parent.
        p->Sync();
        return p->rect_;
    }
    return Rect();
}

Vector2 RectTransform::AnchorReference(const Rect& pr) const {
    // The pivot picks the point between the anchors. With anchors 0 and 1, pivot 0.25 and a parent
    // from -100 to 100, the reference is -100 + 200 * 0.25 = -50.
    const float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
    const float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
    return {pr.x + pr.width * ax, pr.y + pr.height * ay};
}

void RectTransform::DeriveAnchoredPosition() {
    const Vector2 ref = AnchorReference(ParentRect());
    const Vector3& lp = localPosition();
    anchoredPosition_ = Vector2(lp.x - ref.x, lp.y - ref.y);
    // Remembering the adopted position keeps the hooks from deriving it a second time.
    appliedLocal_ = lp;
    ++rectVersion_;
}

void RectTransform::Apply() {
    // Counted before the early return below, since a pure move also changes the settings applied.
    ++rectVersion_;
    const Rect pr = ParentRect();
    // A parent 400 wide with anchors 0.25 and 0.75 and a size delta of 20 gives 200 + 20 = 220.
    // With pivot 0.5 the rectangle then starts at -110.
    const Vector2 size(pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                       pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y);
    const Rect next(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
    const Vector2 ref = AnchorReference(pr);
    const Vector3 local(ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, localPosition().z);
    if (!Same(local, localPosition())) {
        // SetLocalPosition can call back into OnTransformChanged, which must ignore this write.
        applying_ = true;
        SetLocalPosition(local);
        applying_ = false;
    }
    appliedLocal_ = localPosition();
    // A move alone ends here: children are laid out from the parent's local rectangle, which has
    // not changed.
    if (next == rect_) return;
    // Stored before anyone is told, because children read it through ParentRect.
    rect_ = next;
    NotifyDimensionsChanged();
    for (Transform* c : children()) {
        if (auto* rt = dynamic_cast<RectTransform*>(c)) rt->ParentRectChanged();
    }
    LayoutRebuilder::MarkLayoutForRebuild(this);
}

void RectTransform::ParentRectChanged() {
    if (!synced_) {
        Sync();
        return;
    }
    Apply();
}

void RectTransform::NotifyDimensionsChanged() {
    GameObject* go = gameObject();
    if (go == nullptr) return;
    for (Component* c : go->components()) {
        if (auto* b = dynamic_cast<UIBehaviour*>(c)) b->OnRectTransformDimensionsChange();
    }
}

// ---- hooks ----

void RectTransform::OnTransformChanged() {
    if (applying_) return;
    if (!synced_) {
        Sync();
        return;
    }
    // Equal positions mean the change did not touch the placement, so the anchored position stays.
    if (!Same(localPosition(), appliedLocal_)) DeriveAnchoredPosition();
}

void RectTransform::OnParentChanged() {
    if (!synced_) {
        Sync();
    } else {
        // A kept local position keeps the anchored position; a kept world
        // position gave a new local one, which moves the anchored position.
        if (!Same(localPosition(), appliedLocal_)) DeriveAnchoredPosition();
        // Needed even with an unchanged local position, as the new parent's rectangle can give
        // another size and reference point.
        Apply();
    }
    // Both parents need a new layout; the old one is known only from lastParent_, so it is marked
    // before that is overwritten.
    if (auto* old = dynamic_cast<RectTransform*>(lastParent_.get())) LayoutRebuilder::MarkLayoutForRebuild(old);
    lastParent_ = Ref<Transform>(parent());
    if (RectTransform* p = parentRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(p);
    if (GameObject* go = gameObject()) {
        for (Component* c : go->components()) {
            if (auto* b = dynamic_cast<UIBehaviour*>(c)) b->OnTransformParentChanged();
        }
    }
}

void RectTransform::VisitOwnFields(FieldVisitor& v) {
    // The visitor can write the fields directly, past the setters that would count the change.
    ++rectVersion_;
    Field(v, "anchorMin", anchorMin_);
    Field(v, "anchorMax", anchorMax_);
    Field(v, "anchoredPosition", anchoredPosition_);
    Field(v, "sizeDelta", sizeDelta_);
    Field(v, "pivot", pivot_);
}

void RectTransform::OnValidate() {
    // Keeps a transform change reported during the base call from replacing the loaded anchored
    // position.
    applying_ = true;
    Transform::OnValidate();
    applying_ = false;
    synced_ = true;
    lastParent_ = Ref<Transform>(parent());
    // The anchored position is the truth of a loaded rectangle.
    rect_ = Rect(Mathf::Infinity, 0.0f, 0.0f, 0.0f);
    // The infinite x matches no finite result, so Apply cannot stop at its equality check and
    // tells everyone.
    Apply();
}

// ---- properties ----

const Vector2& RectTransform::anchorMin() const {
    Sync();
    return anchorMin_;
}
void RectTransform::SetAnchorMin(const Vector2& value) {
    // Adopting a pending local position must happen with the old anchors, before the new value is
    // stored.
    Sync();
    if (Same(value, anchorMin_)) return;
    anchorMin_ = value;
    Apply();
}

const Vector2& RectTransform::anchorMax() const {
    Sync();
    return anchorMax_;
}
void RectTransform::SetAnchorMax(const Vector2& value) {
    Sync();
    if (Same(value, anchorMax_)) return;
    anchorMax_ = value;
    Apply();
}

const Vector2& RectTransform::pivot() const {
    Sync();
    return pivot_;
}
void RectTransform::SetPivot(const Vector2& value) {
    Sync();
    if (Same(value, pivot_)) return;
    // The anchored position is kept, so the rectangle shifts about it: at width 100, going from
    // pivot 0.5 to 0 changes its local x range from -50..50 to 0..100.
    pivot_ = value;
    Apply();
}

const Vector2& RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}
void RectTransform::SetAnchoredPosition(const Vector2& value) {
    Sync();
    if (Same(value, anchoredPosition_)) return;
    anchoredPosition_ = value;
    Apply();
}

Vector3 RectTransform::anchoredPosition3D() const {
    Sync();
    return {anchoredPosition_.x, anchoredPosition_.y, localPosition().z};
}
void RectTransform::SetAnchoredPosition3D(const Vector3& value) {
    Sync();
    anchoredPosition_ = Vector2(value.x, value.y);
    // Depth is not governed by the anchors. It is written to the Transform here, and Apply carries
    // it over.
    if (value.z != localPosition().z) {
        const Vector3& lp = localPosition();
        applying_ = true;
        SetLocalPosition(Vector3(lp.x, lp.y, value.z));
        applying_ = false;
    }
    Apply();
}

const Vector2& RectTransform::sizeDelta() const {
    Sync();
    return sizeDelta_;
}
void RectTransform::SetSizeDelta(const Vector2& value) {
    Sync();
    if (Same(value, sizeDelta_)) return;
    sizeDelta_ = value;
    Apply();
}

Vector2 RectTransform::offsetMin() const {
    Sync();
    return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_);
}
void RectTransform::SetOffsetMin(const Vector2& value) {
    Sync();
    // Moves the lower-left corner and leaves the upper-right in place. With size delta 100, pivot
    // 0.5 and position 0, changing -50 to -30 gives size delta 80 and position 10, so the other
    // offset remains 50.
    const Vector2 offset = value - (anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_));
    sizeDelta_ -= offset;
    anchoredPosition_ += Vector2::Scale(offset, Vector2::one() - pivot_);
    Apply();
}

Vector2 RectTransform::offsetMax() const {
    Sync();
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}
void RectTransform::SetOffsetMax(const Vector2& value) {
    Sync();
    const Vector2 offset = value - (anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_));
    sizeDelta_ += offset;
    // Weighted by the pivot itself, the mirror of SetOffsetMin, so the lower-left corner stays.
    anchoredPosition_ += Vector2::Scale(offset, pivot_);
    Apply();
}

Rect RectTransform::rect() const {
    Sync();
    return rect_;
}

void RectTransform::GetLocalCorners(std::array<Vector3, 4>& corners) const {
    const Rect r = rect();
    corners[0] = Vector3(r.xMin(), r.yMin(), 0.0f);
    corners[1] = Vector3(r.xMin(), r.yMax(), 0.0f);
    corners[2] = Vector3(r.xMax(), r.yMax(), 0.0f);
    corners[3] = Vector3(r.xMax(), r.yMin(), 0.0f);
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
    GetLocalCorners(corners);
    const Matrix4x4& m = localToWorldMatrix();
    for (Vector3& c : corners) c = m.MultiplyPoint3x4(c);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Sync();
    const int i = static_cast<int>(axis);
    const Vector2 ps = parentSize();
    Vector2 sd = sizeDelta_;
    // Takes off what the anchors already span: size 300 in a parent 400 wide with anchors 0 and 1
    // needs a delta of -100.
    sd[i] = size - ps[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    Sync();
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    anchorMin_[axis] = anchor;
    anchorMax_[axis] = anchor;
    sizeDelta_[axis] = size;
    // The position refers to the pivot, so its distance from the edge is added. For the right edge
    // with inset 10, size 100 and pivot 0.5 it is -60, which puts the right side at -10.
    anchoredPosition_[axis] = end ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    Apply();
}

void RectTransform::ForceUpdateRectTransforms() {
    Sync();
    Apply();
}

RectTransform* RectTransform::parentRectTransform() const { return dynamic_cast<RectTransform*>(parent()); }

Vector2 RectTransform::parentSize() const { return ParentRect().size(); }

}  // namespace engine
