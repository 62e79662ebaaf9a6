/*
 * Supplies what layout groups share: collecting children, storing the totals for each axis, and
 * placing a child by its top-left offset. CalculateLayoutInputHorizontal must run before
 * rectChildren_ is used, since it alone fills that list, and it records a signature of the
 * children at the same time. CheckChildrenChanged later compares a fresh signature with the
 * recorded one and marks the group if they differ. Between OnEnable and OnDisable the group is
 * registered with UISystem.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutIgnorer.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

// Left out when it has ignorers and all of them ignore layout.
bool IgnoresLayout(const RectTransform* rect) {
    // Tells an object without ignorers, which is laid out, from one whose ignorers all agree to
    // leave it out. A single ignorer that returns false settles it at once.
    bool any = false;
    for (Component* c : rect->gameObject()->components()) {
        auto* ig = dynamic_cast<ILayoutIgnorer*>(c);
        if (ig == nullptr) continue;
        any = true;
        if (!ig->ignoreLayout()) return false;
    }
    return any;
}

}  // namespace

LayoutGroup::~LayoutGroup() = default;

void LayoutGroup::SetPadding(const RectOffset& value) { SetProperty(padding_, value); }
void LayoutGroup::SetChildAlignment(TextAnchor value) { SetProperty(childAlignment_, value); }

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // The list holds raw pointers, so it is rebuilt from scratch on each pass and is only as fresh
    // as the last one.
    rectChildren_.clear();
    RectTransform* self = rectTransform();
    if (self == nullptr) return;
    for (Transform* c : self->children()) {
        auto* rect = dynamic_cast<RectTransform*>(c);
        if (rect == nullptr || !rect->gameObject()->activeInHierarchy()) continue;
        if (IgnoresLayout(rect)) continue;
        rectChildren_.push_back(rect);
    }
    signature_ = Signature();
}

// Lists every child in order with a flag for whether it is laid out, so a reorder shows up as well
// as an added or removed child. If child 9 is inactive beside an active child 7, the result is (7,
// true), (9, false); activating 9 flips its flag.
std::vector<std::pair<InstanceId, bool>> LayoutGroup::Signature() const {
    std::vector<std::pair<InstanceId, bool>> sig;
    const RectTransform* self = rectTransform();
    if (self == nullptr) return sig;
    for (Transform* c : self->children()) {
        const GameObject* go = c->gameObject();
        const auto* rect = dynamic_cast<const RectTransform*>(c);
        sig.emplace_back(go->GetInstanceID(), rect != nullptr && go->activeInHierarchy() && !IgnoresLayout(rect));
    }
    return sig;
}

void LayoutGroup::CheckChildrenChanged() {
    if (!IsActive()) return;
    // signature_ is left alone here; the next horizontal pass updates it.
    if (Signature() != signature_) SetDirty();
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    if (axis == 0) {
        totalMin_.x = totalMin;
        totalPreferred_.x = totalPreferred;
        totalFlexible_.x = totalFlexible;
    } else {
        totalMin_.y = totalMin;
        totalPreferred_.y = totalPreferred;
        totalFlexible_.y = totalFlexible;
    }
}

// Shares out the space left over according to the alignment. With a width of 200, content of 100,
// a left padding of 10 and 20 of horizontal padding in total, the surplus is 80; centred, the
// start is 10 + 80 * 0.5 = 50. Content that is too large gives a negative surplus, which moves the
// start back unless the alignment is 0.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float requiredSpace =
        requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
    const RectTransform* self = rectTransform();
    const float available = self != nullptr ? (axis == 0 ? self->rect().width : self->rect().height) : 0.0f;
    const float surplus = available - requiredSpace;
    return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    // Reads the enum value as row * 3 + column. A value of 5 is column 2 and row 1, giving 1.0 on
    // axis 0 and 0.5 on axis 1.
    const int a = static_cast<int>(childAlignment_);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos) {
    SetChildAlongAxisWithScale(rect, axis, pos, 1.0f);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size) {
    SetChildAlongAxisWithScale(rect, axis, pos, size, 1.0f);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float scaleFactor) {
    if (rect == nullptr) return;
    Vector2 aMin = rect->anchorMin();
    Vector2 aMax = rect->anchorMax();
    // Both anchors go to the same edge, left for axis 0 and top for axis 1, so sizeDelta is the
    // child's size on this axis.
    aMin[axis] = axis == 0 ? 0.0f : 1.0f;
    aMax[axis] = axis == 0 ? 0.0f : 1.0f;
    rect->SetAnchorMin(aMin);
    rect->SetAnchorMax(aMax);
    Vector2 ap = rect->anchoredPosition();
    const float sd = rect->sizeDelta()[axis];
    const float p = rect->pivot()[axis];
    // pos runs right or down from the corner, while anchoredPosition locates the pivot with y
    // pointing up. For pos 10, size 100, pivot 0.25 and scale 1, x is 10 + 25 = 35 and y is -10 -
    // 75 = -85.
    ap[axis] = axis == 0 ? pos + sd * p * scaleFactor : -pos - sd * (1.0f - p) * scaleFactor;
    rect->SetAnchoredPosition(ap);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float size, float scaleFactor) {
    if (rect == nullptr) return;
    Vector2 aMin = rect->anchorMin();
    Vector2 aMax = rect->anchorMax();
    aMin[axis] = axis == 0 ? 0.0f : 1.0f;
    aMax[axis] = axis == 0 ? 0.0f : 1.0f;
    rect->SetAnchorMin(aMin);
    rect->SetAnchorMax(aMax);
    Vector2 sd = rect->sizeDelta();
    // The scale affects only the pivot offset below; the size itself is stored unscaled.
    sd[axis] = size;
    rect->SetSizeDelta(sd);
    Vector2 ap = rect->anchoredPosition();
    const float p = rect->pivot()[axis];
    ap[axis] = axis == 0 ? pos + size * p * scaleFactor : -pos - size * (1.0f - p) * scaleFactor;
    rect->SetAnchoredPosition(ap);
}

void LayoutGroup::SetDirty() {
    if (!IsActive()) return;
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

// Looks only at the direct parent, and counts a group there whether or not it is enabled.
bool LayoutGroup::isRootLayoutGroup() const {
    const RectTransform* self = rectTransform();
    const Transform* parent = self != nullptr ? self->parent() : nullptr;
    if (parent == nullptr) return true;
    for (Component* c : parent->gameObject()->components()) {
        if (dynamic_cast<ILayoutGroup*>(c) != nullptr) return false;
    }
    return true;
}

void LayoutGroup::Awake() { RequireRectTransform(); }

void LayoutGroup::OnEnable() {
    RequireRectTransform();
    // The flag keeps the group from being added twice and lets OnDisable and OnDestroy share one
    // removal between them.
    if (!registered_) {
        Engine::Current().GetSystem<UISystem>().AddLayoutGroup(this);
        registered_ = true;
    }
    SetDirty();
}

void LayoutGroup::OnDisable() {
    if (registered_) {
        // FindSystem may return null, in which case there is nothing to unregister from.
        if (auto* ui = Engine::Current().FindSystem<UISystem>()) ui->RemoveLayoutGroup(this);
        registered_ = false;
    }
    // Bypasses SetDirty, whose active check could drop this mark.
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void LayoutGroup::OnDestroy() {
    if (registered_) {
        if (auto* ui = Engine::Current().FindSystem<UISystem>()) ui->RemoveLayoutGroup(this);
        registered_ = false;
    }
}

void LayoutGroup::OnRectTransformDimensionsChange() {
    // A nested group gets its size from its parent's layout, so only the outermost one reacts to a
    // resize.
    if (isRootLayoutGroup()) SetDirty();
}

void LayoutGroup::OnTransformParentChanged() { SetDirty(); }

void LayoutGroup::VisitOwnFields(FieldVisitor& v) {
    Field(v, "padding", padding_);
    Field(v, "childAlignment", childAlignment_);
}

void LayoutGroup::OnValidate() { SetDirty(); }

}  // namespace engine
