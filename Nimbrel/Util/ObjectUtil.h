/*
 * Turns a template into a live copy and hands back one component of it. Each LoadAndInstantiate
 * finds the template, by resource path or through PrefabLoader, and passes it to the typed
 * Instantiate, which reduces it to a scene object, lets the untyped overload make the copy and
 * then looks up T on it. No state is kept here: templates found by key are held in PrefabLoader,
 * while the path overloads ask Resources on every call.
 */
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "Nimbrel/Util/PrefabLoader.h"
#include "Nimbrel/Util/TypeNameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Velmora::Util {

// Copies templates under a parent with a local pose, optionally returning a
// component of the copy. The pose is applied as local values after parenting;
// failures are logged and answered with nullptr.
class ObjectUtil {
public:
    using Vector3 = engine::Vector3;
    using Quaternion = engine::Quaternion;

    // Scale comes before rotation in the argument list. The defaults are applied too, so a call
    // without a pose gives the copy zero position, unit scale and identity rotation, whatever the
    // template's own pose was.
    static engine::GameObject* Instantiate(engine::GameObject* prefab, engine::Transform* parent = nullptr,
                                           const Vector3& pos = Vector3::zero(),
                                           const Vector3& scale = Vector3::one(),
                                           const Quaternion& rot = Quaternion::identity());

    // From a scene-object template, or from a component template whose object is copied.
    template <class T, class Prefab>
        requires std::is_base_of_v<engine::GameObject, Prefab> || std::is_base_of_v<engine::Component, Prefab>
    static T* Instantiate(Prefab* prefab, engine::Transform* parent = nullptr, const Vector3& pos = Vector3::zero(),
                          const Vector3& scale = Vector3::one(), const Quaternion& rot = Quaternion::identity()) {
        engine::GameObject* source = nullptr;
        if constexpr (std::is_base_of_v<engine::GameObject, Prefab>) {
            source = prefab;
        } else {
            // A null component becomes a null source, so the untyped overload below logs it
            // instead of gameObject() being called through null.
            source = prefab != nullptr ? prefab->gameObject() : nullptr;
        }
        engine::GameObject* copy = Instantiate(source, parent, pos, scale, rot);
        if (copy == nullptr) {
            LogCopyFailed(TypeNameUtil::Of<T>());
            return nullptr;
        }
        T* component = copy->GetComponent<T>();
        if (component == nullptr) LogComponentMissing(TypeNameUtil::Of<T>());
        return component;
    }

    // The template at a resource path; nullptr without a message when there is none.
    template <class T>
    static T* LoadAndInstantiate(std::string_view path, engine::Transform* parent = nullptr,
                                 const Vector3& pos = Vector3::zero(), const Vector3& scale = Vector3::one(),
                                 const Quaternion& rot = Quaternion::identity()) {
        engine::GameObject* prefab = engine::Resources::LoadTemplate(path);
        if (prefab == nullptr) return nullptr;
        return Instantiate<T>(prefab, parent, pos, scale, rot);
    }
    template <class T>
    static T* LoadAndInstantiate(const char* path, engine::Transform* parent = nullptr,
                                 const Vector3& pos = Vector3::zero(), const Vector3& scale = Vector3::one(),
                                 const Quaternion& rot = Quaternion::identity()) {
        // The path must not be null, because string_view measures its length here.
        return LoadAndInstantiate<T>(std::string_view(path), parent, pos, scale, rot);
    }
    // The template PrefabLoader keeps for T under `key`.
    template <class T>
    static T* LoadAndInstantiate(int key, engine::Transform* parent = nullptr, const Vector3& pos = Vector3::zero(),
                                 const Vector3& scale = Vector3::one(), const Quaternion& rot = Quaternion::identity()) {
        T* prefab = PrefabLoader::Instance().GetPrefab<T>(key);
        // GetPrefab has already logged why there is no template, so nothing is added here.
        if (prefab == nullptr) return nullptr;
        // The template is a T, so this takes the component branch of Instantiate and copies the
        // whole object that T sits on.
        return Instantiate<T>(prefab, parent, pos, scale, rot);
    }

    template <class T>
    static void SafeDestroy(T* t) {
        // Destroys the whole object t belongs to, so its other components go with it.
        if (t != nullptr && t->gameObject() != nullptr) engine::Object::Destroy(t->gameObject());
    }

    static void ChangeLayerWithAllChilds(engine::GameObject* go, int layer);

private:
    // Defined in the .cpp, so the templates above can log without this header including Debug.h.
    static void LogCopyFailed(const std::string& typeName);
    static void LogComponentMissing(const std::string& typeName);
};

}  // namespace Velmora::Util
