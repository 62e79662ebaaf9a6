#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Velmora::Util {

// Layer propagation and name or path searches through a hierarchy. Searches
// visit a node, then its children in index order, depth first.
class HierarchyExtensions {
public:
    static bool HasLayer(int mask, int layer);

    static void SetLayerWithChildren(engine::GameObject* target, int layer);
    static void SetLayerWithChildren(engine::Component* target, int layer);
    static void SetLayerWithChildren(engine::GameObject* target, std::string_view layerName);
    static void SetLayerWithChildren(engine::Component* target, std::string_view layerName);

    // The first node named `name`, `tf` itself included.
    static engine::Transform* GetChildWith(engine::Transform* tf, std::string_view name);
    static engine::Transform* ShearchChildWith(engine::Transform* tf, std::string_view name);

    // Names of nodes containing `name`, with `name` removed, each distinct text once.
    static std::vector<std::string> GetChildNames(engine::Transform* tf, std::string_view name, bool isActiveOnly);
    static void ShearchChildNamesWith(std::vector<std::string>& list, engine::Transform* tf, std::string_view name,
                                      bool isActiveOnly);

    static std::vector<engine::Transform*> GetChildsWithName(engine::Transform* tf, std::string_view name,
                                                             bool isActiveOnly);
    static void ShearchChildsWithName(std::vector<engine::Transform*>& list, engine::Transform* tf,
                                      std::string_view name, bool isActiveOnly);

    static engine::Transform* FindTransform(engine::Transform* target, std::string_view path);
    static engine::Transform* FindTransform(engine::GameObject* target, std::string_view path);
    static engine::Transform* FindTransform(engine::Component* target, std::string_view path);

    // The first descendant (not `tf` itself) named exactly `name`.
    static engine::Transform* FindRecursive(engine::Transform* tf, std::string_view name);

    static engine::GameObject* FindGameObject(engine::GameObject* target, std::string_view path);
    static engine::GameObject* FindGameObject(engine::Component* target, std::string_view path);

    // An empty path counts as none.
    template <class T, class Target>
    static T* FindComponent(Target* target, std::string_view path) {
        if (target == nullptr || path.empty()) return nullptr;
        engine::Transform* tf = FindTransform(target, path);
        return tf != nullptr ? tf->gameObject()->GetComponent<T>() : nullptr;
    }

private:
    static void SetLayerRecursive(engine::Transform* tf, int layer);
};

}  // namespace Velmora::Util
