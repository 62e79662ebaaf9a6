#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using InstanceId = std::int64_t;

class Object;
class GameObject;
class Transform;
struct Vector3;
struct Quaternion;

namespace detail {
// Shared by an object and every Ref to it; emptied when the object is freed.
struct ObjectHandle {
    Object* object = nullptr;
};
}  // namespace detail

// Base of everything the engine owns and names. Instance ids are never reused
// within a process.
class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    InstanceId GetInstanceID() const { return id_; }

    virtual const std::string& name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }

    // Marks an object (game object or component) for destruction at the end of
    // the frame, or after `delay` seconds of game time. A game object takes its
    // children with it.
    static void Destroy(Object* object, float delay = 0.0f);
    // Destroys at once. Prefer Destroy during play.
    static void DestroyImmediate(Object* object);
    // Moves the root of the object's tree into the scene that survives loads.
    static void DontDestroyOnLoad(Object* object);

    // A deep copy of an object tree (a live object or a loaded template).
    // References inside the original point inside the copy; the copy's
    // behaviours get Awake/OnEnable at once. With a parent, the local pose is
    // kept (or the world pose when instantiateInWorldSpace).
    static GameObject* Instantiate(GameObject* original, Transform* parent = nullptr,
                                   bool instantiateInWorldSpace = false);
    static GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent = nullptr);
    // Copies the component's object and returns the matching component of the copy.
    template <class T>
    static T* Instantiate(T* component, Transform* parent = nullptr, bool instantiateInWorldSpace = false);

    // The first / every live component or game object of type T, in creation order.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    // True once Destroy was called (the object is still alive until the end of the frame).
    bool IsDestroyPending() const { return destroyPending_; }

    const std::shared_ptr<detail::ObjectHandle>& Handle() const { return handle_; }

protected:
    explicit Object(std::string name = {});

private:
    friend class ObjectStore;

    InstanceId id_;
    std::string name_;
    std::shared_ptr<detail::ObjectHandle> handle_;
    bool destroyPending_ = false;
};

}  // namespace engine
