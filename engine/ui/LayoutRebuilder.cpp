/*
 * Picks the root that a layout change affects and runs the passes over its subtree. Marking only
 * queues a root with UISystem, while ForceRebuildLayoutImmediate has it rebuilt during the call.
 * The calculation and control passes walk the same tree in opposite orders, and both skip inactive
 * objects and disabled behaviours.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/ILayoutGroup.h"
#include "engine/ui/ILayoutSelfController.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

bool Enabled(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    // A component that is not a Behaviour has no enabled state and counts as enabled.
    return b == nullptr || b->isActiveAndEnabled();
}

template <class T>
std::vector<T*> EnabledOf(const RectTransform* rect) {
    std::vector<T*> out;
    for (Component* c : rect->gameObject()->components()) {
        if (auto* t = dynamic_cast<T*>(c); t != nullptr && Enabled(c)) out.push_back(t);
    }
    return out;
}

template <class T>
bool HasEnabled(const RectTransform* rect) {
    for (Component* c : rect->gameObject()->components()) {
        if (dynamic_cast<T*>(c) != nullptr && Enabled(c)) return true;
    }
    return false;
}

template <class F>
void PerformLayoutCalculation(RectTransform* rect, F&& action) {
    if (rect == nullptr || !rect->gameObject()->activeInHierarchy()) return;
    std::vector<ILayoutElement*> elements = EnabledOf<ILayoutElement>(rect);
    // Without elements or a group here, deeper groups are their own roots.
    if (elements.empty() && !HasEnabled<ILayoutGroup>(rect)) return;
    // Children first: parents size themselves from them.
    const std::vector<Transform*> children = rect->children();
    // Walks a copy of the child list, so an action that changes the hierarchy does not disturb the
    // loop. Children without a RectTransform become null and return at the top.
    for (Transform* c : children) PerformLayoutCalculation(dynamic_cast<RectTransform*>(c), action);
    for (ILayoutElement* e : elements) action(*e);
}

template <class F>
void PerformLayoutControl(RectTransform* rect, F&& action) {
    if (rect == nullptr || !rect->gameObject()->activeInHierarchy()) return;
    std::vector<ILayoutController*> controllers = EnabledOf<ILayoutController>(rect);
    // The walk ends at an object without an enabled controller, so nothing below it is placed in
    // this pass.
    if (controllers.empty()) return;
    // Parents first: children are placed in their parent's final rectangle.
    for (ILayoutController* c : controllers) {
        // Self controllers set this rectangle first, so the other controllers then place the
        // children in its new size.
        if (dynamic_cast<ILayoutSelfController*>(c) != nullptr) action(*c);
    }
    for (ILayoutController* c : controllers) {
        if (dynamic_cast<ILayoutSelfController*>(c) == nullptr) action(*c);
    }
    const std::vector<Transform*> children = rect->children();
    for (Transform* c : children) PerformLayoutControl(dynamic_cast<RectTransform*>(c), action);
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (rect == nullptr || rect->gameObject() == nullptr || !Engine::HasCurrent()) return;
    UISystem& ui = Engine::Current().GetSystem<UISystem>();
    // Changes made by the layout itself during a rebuild do not queue another one.
    if (ui.isRebuildingLayout()) return;
    RectTransform* root = rect;
    bool valid = true;
    // Climbs until the first parent without an enabled group. For A > B > C with groups on A and
    // B, marking C queues A; if B has none, the climb stops there and C stays the root although A
    // has a group.
    for (RectTransform* parent = rect->parentRectTransform(); valid && parent != nullptr;
         parent = parent->parentRectTransform()) {
        valid = HasEnabled<ILayoutGroup>(parent);
        if (valid) root = parent;
    }
    // With no group above and no controller of its own, a rebuild would place nothing.
    if (root == rect && !HasEnabled<ILayoutController>(root)) return;
    ui.MarkLayoutRootForRebuild(root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* layoutRoot) {
    if (layoutRoot == nullptr || !Engine::HasCurrent()) return;
    UISystem& ui = Engine::Current().GetSystem<UISystem>();
    // Uses the given rectangle as the root and does not climb to an outer group.
    ui.RebuildLayoutRoot(layoutRoot);
}

void LayoutRebuilder::Rebuild(RectTransform* root) {
    // The order matters: widths are final before the vertical inputs are calculated, so a height
    // may depend on them, as with wrapped text.
    PerformLayoutCalculation(root, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    PerformLayoutControl(root, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
    PerformLayoutCalculation(root, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    PerformLayoutControl(root, [](ILayoutController& c) { c.SetLayoutVertical(); });
}

}  // namespace engine
