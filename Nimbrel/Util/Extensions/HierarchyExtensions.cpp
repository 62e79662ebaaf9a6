/*
 * Sets layers on whole subtrees and searches hierarchies by node name or by path. The public layer
 * overloads reduce a component or a layer name to a game object and a number, then share one
 * recursive walk. The list-returning searches create an empty vector and pass it by reference
 * through a recursive helper that appends to it. Path lookups go to the engine's Find, and the
 * game object variants reach it through FindComponent. No state is kept between calls.
 */
#include "Nimbrel/Util/Extensions/HierarchyExtensions.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/physics/LayerMask.h"

using engine::Transform;

namespace Velmora::Util {

namespace {

// Shared by the number and name overloads so that both report a missing target with the same text.
constexpr std::string_view kNullTarget = "[SetLayerWithChildren] This object is null !";

// `what` must not be empty: an empty text is found at the same position again and again, and the
// loop would not end. The search resumes where the erased part began, so a match formed across the
// seam with earlier text stays: removing "ab" from "aabb" leaves "ab".
std::string RemoveAll(std::string text, std::string_view what) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
    return text;
}

}  // namespace

// The layer is reduced to 0..31 before shifting, so 32 tests bit 0 and -1 tests bit 31. Shifting
// as unsigned keeps a mask with its top bit set well defined. With mask 5, layer 2 gives true and
// layer 1 gives false.
bool HierarchyExtensions::HasLayer(int mask, int layer) {
    return ((static_cast<unsigned>(mask) >> (static_cast<unsigned>(layer) & 31u)) & 1u) != 0;
}

// `tf` must not be null; the callers check their target first. Inactive nodes are changed too, and
// the recursion goes as deep as the hierarchy.
void HierarchyExtensions::SetLayerRecursive(Transform* tf, int layer) {
    tf->gameObject()->SetLayer(layer);
    for (Transform* child : tf->children()) SetLayerRecursive(child, layer);
}

void HierarchyExtensions::SetLayerWithChildren(engine::GameObject* target, int layer) {
    if (target == nullptr) {
        engine::Debug::LogError(kNullTarget);
        return;
    }
    SetLayerRecursive(target->transform(), layer);
}

void HierarchyExtensions::SetLayerWithChildren(engine::Component* target, int layer) {
    // A null component is passed on as a null game object, so the error is logged in one place.
    SetLayerWithChildren(target != nullptr ? target->gameObject() : nullptr, layer);
}

void HierarchyExtensions::SetLayerWithChildren(engine::GameObject* target, std::string_view layerName) {
    if (target == nullptr) {
        engine::Debug::LogError(kNullTarget);
        return;
    }
    // The name is resolved once, before the walk, so an unknown layer leaves the whole hierarchy
    // untouched.
    const int layer = engine::LayerMask::NameToLayer(layerName);
    if (layer < 0) {
        engine::Debug::LogError("[SetLayerWithChildren] Unknown layer: " + std::string(layerName));
        return;
    }
    SetLayerRecursive(target->transform(), layer);
}

void HierarchyExtensions::SetLayerWithChildren(engine::Component* target, std::string_view layerName) {
    SetLayerWithChildren(target != nullptr ? target->gameObject() : nullptr, layerName);
}

Transform* HierarchyExtensions::GetChildWith(Transform* tf, std::string_view name) { return ShearchChildWith(tf, name); }

// Tests the node before its children and stops at the first exact match, so a match high in a
// branch wins over those below it. A null `tf` ends the search with null.
Transform* HierarchyExtensions::ShearchChildWith(Transform* tf, std::string_view name) {
    if (tf == nullptr) return nullptr;
    if (tf->gameObject()->name() == name) return tf;
    for (Transform* child : tf->children()) {
        if (Transform* found = ShearchChildWith(child, name)) return found;
    }
    return nullptr;
}

std::vector<std::string> HierarchyExtensions::GetChildNames(Transform* tf, std::string_view name, bool isActiveOnly) {
    std::vector<std::string> list;
    // The result keeps the order in which the texts were first met.
    ShearchChildNamesWith(list, tf, name, isActiveOnly);
    return list;
}

void HierarchyExtensions::ShearchChildNamesWith(std::vector<std::string>& list, Transform* tf, std::string_view name,
                                                bool isActiveOnly) {
    // This check must come before RemoveAll, which would not end on an empty text. Returning here
    // also means that the error is logged once, not once per node.
    if (name.empty()) {
        engine::Debug::LogError("[ShearchChildNamesWith] name is empty !");
        return;
    }
    // An inactive node cuts off its whole subtree when isActiveOnly is set. Only the nodes' own
    // flags from `tf` downwards count; the parents of `tf` are not consulted.
    if (tf == nullptr || (isActiveOnly && !tf->gameObject()->activeSelf())) return;
    const std::string& own = tf->gameObject()->name();
    if (own.find(name) != std::string::npos) {
        std::string stripped = RemoveAll(own, name);
        // With the name "Btn_", nodes "Btn_A", "Btn_B" and another "Btn_A" give "A" and "B". A
        // node called exactly "Btn_" contributes an empty text.
        if (std::find(list.begin(), list.end(), stripped) == list.end()) list.push_back(std::move(stripped));
    }
    for (Transform* child : tf->children()) ShearchChildNamesWith(list, child, name, isActiveOnly);
}

std::vector<Transform*> HierarchyExtensions::GetChildsWithName(Transform* tf, std::string_view name,
                                                               bool isActiveOnly) {
    std::vector<Transform*> list;
    ShearchChildsWithName(list, tf, name, isActiveOnly);
    return list;
}

// Unlike the name-collecting search, this one needs an exact match, keeps every matching node even
// when names repeat, and accepts an empty name.
void HierarchyExtensions::ShearchChildsWithName(std::vector<Transform*>& list, Transform* tf, std::string_view name,
                                                bool isActiveOnly) {
    if (tf == nullptr || (isActiveOnly && !tf->gameObject()->activeSelf())) return;
    if (tf->gameObject()->name() == name) list.push_back(tf);
    for (Transform* child : tf->children()) ShearchChildsWithName(list, child, name, isActiveOnly);
}

Transform* HierarchyExtensions::FindTransform(Transform* target, std::string_view path) {
    return target != nullptr ? target->Find(path) : nullptr;
}

Transform* HierarchyExtensions::FindTransform(engine::GameObject* target, std::string_view path) {
    return target != nullptr ? target->transform()->Find(path) : nullptr;
}

Transform* HierarchyExtensions::FindTransform(engine::Component* target, std::string_view path) {
    return target != nullptr ? target->transform()->Find(path) : nullptr;
}

Transform* HierarchyExtensions::FindRecursive(Transform* tf, std::string_view name) {
    if (tf == nullptr) return nullptr;
    // Each child's subtree is searched to its end before the next sibling, so a deep match under
    // the first child wins over a direct second child.
    for (Transform* child : tf->children()) {
        if (Transform* found = ShearchChildWith(child, name)) return found;
    }
    return nullptr;
}

engine::GameObject* HierarchyExtensions::FindGameObject(engine::GameObject* target, std::string_view path) {
    // Going through FindComponent makes an empty path give null here, whereas FindTransform passes
    // it on to Find.
    Transform* tf = FindComponent<Transform>(target, path);
    return tf != nullptr ? tf->gameObject() : nullptr;
}

engine::GameObject* HierarchyExtensions::FindGameObject(engine::Component* target, std::string_view path) {
    Transform* tf = FindComponent<Transform>(target, path);
    return tf != nullptr ? tf->gameObject() : nullptr;
}

}  // namespace Velmora::Util
