#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class FieldVisitor;
class GameObject;
class Transform;

// Something attached to a game object. Its name is its game object's name.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const { return transform_; }

    const std::string& name() const override;
    void SetName(std::string name) override;

    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Lists the scene-assigned fields: the base classes' first, then each
    // class's own (VisitOwnFields). ENGINE_CLASS writes it for every class.
    virtual void VisitFields(FieldVisitor& /*visitor*/) {}
    // Called after a document or a copy assigned the fields, before Awake.
    virtual void OnValidate() {}
    // The registered type name ("Velmora::Util::Foo"), or empty when unregistered.
    const std::string& typeName() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    bool TryGetComponent(T*& out) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

protected:
    Component() = default;
    // A class with fields of its own declares one (public or protected).
    void VisitOwnFields(FieldVisitor& /*visitor*/) {}

private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // the game object's transform, kept by the game object
};

namespace detail {
template <class M>
struct MemberOf;
template <class C, class F>
struct MemberOf<F C::*> {
    using type = C;
};
}  // namespace detail

}  // namespace engine

// First line of every component class's body: names the class and its base
// once, so that field lists and registration chain to the base.
//
//   class BoxCollider : public Collider {
//       ENGINE_CLASS(BoxCollider, Collider)
//   public:
//       void VisitOwnFields(FieldVisitor& v);  // only with fields of its own
//
// VisitFields lists the base's fields, then the class's own. Ends in private:
// (a class body's default).
#define ENGINE_CLASS(Type, BaseType)                                                                         \
public:                                                                                                      \
    using Base = BaseType;                                                                                   \
    using ThisClass = Type;                                                                                  \
    void VisitFields(::engine::FieldVisitor& visitor) override {                                             \
        static_assert(std::is_base_of_v<BaseType, Type>, #BaseType " is not a base of " #Type);              \
        Base::VisitFields(visitor);                                                                          \
        using Own = decltype(&Type::VisitOwnFields);                                                         \
        constexpr bool declared = std::is_same_v<typename ::engine::detail::MemberOf<Own>::type, Type>;      \
        static_assert(!declared || std::is_same_v<Own, void (Type::*)(::engine::FieldVisitor&)>,             \
                      #Type "::VisitOwnFields takes a FieldVisitor& and returns nothing");                   \
        if constexpr (declared) VisitOwnFields(visitor);                                                     \
    }                                                                                                        \
                                                                                                             \
private:
