/*
 * Turns one list of Field calls per component or record into a walk that a visitor can read from
 * or write through. Field picks the visitor call at compile time from the member's C++ type: plain
 * values go straight to Visit, enumerations travel as 64-bit integers, references and assets are
 * wrapped in type-erased slots, and lists and records recurse between a Begin and an End call.
 * Members are passed by reference, so what a visitor writes lands in the component itself. When a
 * Begin call returns false, neither the contents nor the matching End call follow.
 */
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/EnumInfo.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"
#include "engine/math/Vector4.h"

namespace engine {

// Forward declarations are enough for the interfaces. Code that passes a Ref or shared_ptr to
// Field needs the full types, because the dynamic casts in the slots don't compile on incomplete
// classes.
class Asset;
class GameObject;

// A reference field to a scene object, component or template, type-erased.
class ReferenceSlot {
public:
    virtual ~ReferenceSlot() = default;
    virtual Object* Get() const = 0;
    // False (and unchanged) when the object is not of the field's type.
    virtual bool Set(Object* object) = 0;
    // Whether the field holds a GameObject (else a component type).
    virtual bool WantsGameObject() const = 0;
    virtual std::string TypeName() const = 0;
};

// A field holding a loaded asset (sprite, texture, controller, settings ...).
class AssetSlot {
public:
    virtual ~AssetSlot() = default;
    virtual std::shared_ptr<Asset> Get() const = 0;
    // Null clears the field and counts as success. An asset of another type returns false and
    // leaves the field as it was.
    virtual bool Set(std::shared_ptr<Asset> asset) = 0;
    // The field's declared type, not that of the asset it holds, so it is known even while the
    // field is empty.
    virtual std::type_index Type() const = 0;
};

// Walks the scene-assigned fields of a component or record. The same walk
// loads, saves, copies and remaps; each visitor decides what a field visit
// means. Elements of lists are visited with an empty name.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    // These overloads define what DirectField accepts. They take non-const references, so no
    // conversion applies: a short or unsigned member matches none of them and stops at the
    // static_assert that ends Field.
    virtual void Visit(std::string_view name, bool& v) = 0;
    virtual void Visit(std::string_view name, int& v) = 0;
    virtual void Visit(std::string_view name, std::int64_t& v) = 0;
    virtual void Visit(std::string_view name, float& v) = 0;
    virtual void Visit(std::string_view name, double& v) = 0;
    virtual void Visit(std::string_view name, std::string& v) = 0;
    virtual void Visit(std::string_view name, Vector2& v) = 0;
    virtual void Visit(std::string_view name, Vector3& v) = 0;
    virtual void Visit(std::string_view name, Vector4& v) = 0;
    virtual void Visit(std::string_view name, Vector2Int& v) = 0;
    virtual void Visit(std::string_view name, Vector3Int& v) = 0;
    virtual void Visit(std::string_view name, Quaternion& v) = 0;
    virtual void Visit(std::string_view name, Color& v) = 0;
    virtual void Visit(std::string_view name, Color32& v) = 0;
    virtual void Visit(std::string_view name, Rect& v) = 0;
    virtual void Visit(std::string_view name, Bounds& v) = 0;
    virtual void Visit(std::string_view name, AnimationCurve& v) = 0;
    // Field casts whatever is left in `value` back to the enumeration without looking it up in
    // `info`, so a visitor that wants only named members has to check that itself.
    virtual void VisitEnum(std::string_view name, std::int64_t& value, const EnumInfo& info) = 0;
    virtual void VisitReference(std::string_view name, ReferenceSlot& slot) = 0;
    virtual void VisitAsset(std::string_view name, AssetSlot& slot) = 0;

    // A list: the visitor may change `size` (when loading) before the
    // elements are visited; `fixedSize` lists (arrays) must keep it.
    // Returns false to skip the list.
    virtual bool BeginList(std::string_view name, std::size_t& size, bool fixedSize) = 0;
    // Pairs only with a BeginList that returned true, so a visitor that pushes state there can pop
    // it here.
    virtual void EndList() = 0;
    // A nested record; returns false to skip it.
    virtual bool BeginRecord(std::string_view name) = 0;
    virtual void EndRecord() = 0;
};

namespace detail {

// Adapter built on the stack for a single VisitReference call. It holds a reference to the field,
// so a visitor must not keep the slot after that call returns.
template <class T>
class RefSlotT final : public ReferenceSlot {
public:
    explicit RefSlotT(Ref<T>& field) : field_(field) {}
    Object* Get() const override {
        T* p = field_.get();
        return p ? static_cast<Object*>(p) : nullptr;
    }
    bool Set(Object* object) override {
        // Handled before the cast because dynamic_cast of null also yields null, which would be
        // reported as a type mismatch instead of clearing the field.
        if (object == nullptr) {
            field_ = Ref<T>();
            return true;
        }
        T* t = dynamic_cast<T*>(object);
        if (t == nullptr) return false;
        field_ = Ref<T>(t);
        return true;
    }
    // GameObject is final, so the exact comparison can't miss a subclass.
    bool WantsGameObject() const override { return std::is_same_v<T, GameObject>; }
    // The text is implementation-defined (mangled with GCC and Clang), so it isn't the source
    // spelling and may differ between compilers.
    std::string TypeName() const override { return typeid(T).name(); }

private:
    Ref<T>& field_;
};

template <class T>
class AssetSlotT final : public AssetSlot {
public:
    explicit AssetSlotT(std::shared_ptr<T>& field) : field_(field) {}
    std::shared_ptr<Asset> Get() const override { return field_; }
    bool Set(std::shared_ptr<Asset> asset) override {
        if (!asset) {
            field_.reset();
            return true;
        }
        // The cast pointer shares ownership with `asset`, so the field keeps the object alive
        // after the caller lets go of its own pointer.
        auto t = std::dynamic_pointer_cast<T>(asset);
        if (!t) return false;
        field_ = std::move(t);
        return true;
    }
    std::type_index Type() const override { return std::type_index(typeid(T)); }

private:
    std::shared_ptr<T>& field_;
};

}  // namespace detail

template <class T>
concept VisitableRecord = requires(T& t, FieldVisitor& v) { t.VisitFields(v); };

template <class T>
concept DirectField = requires(FieldVisitor& v, std::string_view n, T& t) { v.Visit(n, t); };

// Field(v, "name", member): one line per scene-assigned field.
template <class T>
void Field(FieldVisitor& v, std::string_view name, T& value);

namespace detail {
// The traits match the template itself: a class that merely derives from std::vector or std::array
// isn't treated as a list.
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
}  // namespace detail

// The first matching branch wins and the rest are discarded at compile time, so a type that has
// both a Visit overload and a VisitFields method is visited as a plain value.
template <class T>
void Field(FieldVisitor& v, std::string_view name, T& value) {
    if constexpr (std::is_same_v<T, std::vector<bool>>) {
        // Elements of vector<bool> are proxies that can't bind to T&. The condition depends on T,
        // so the assertion fires only when this branch is instantiated.
        static_assert(!sizeof(T), "use std::vector<char> or a record list instead of std::vector<bool>");
    } else if constexpr (DirectField<T>) {
        v.Visit(name, value);
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(ReflectedEnum<T>, "declare the enumeration's members with ENGINE_ENUM");
        // A local copy is needed because the enumeration's own storage may be narrower than 64
        // bits. A visitor that only reads leaves `raw` alone, and the same value is written back.
        auto raw = static_cast<std::int64_t>(value);
        v.VisitEnum(name, raw, EnumInfoOf<T>());
        value = static_cast<T>(raw);
    } else if constexpr (detail::IsRef<T>::value) {
        detail::RefSlotT<typename T::element_type> slot(value);
        v.VisitReference(name, slot);
    } else if constexpr (detail::IsSharedPtr<T>::value) {
        detail::AssetSlotT<typename T::element_type> slot(value);
        v.VisitAsset(name, slot);
    } else if constexpr (detail::IsVector<T>::value) {
        std::size_t size = value.size();
        if (!v.BeginList(name, size, false)) return;
        // With two elements and a loader that sets `size` to 3, a third, value-initialised element
        // is appended and then all three are visited. A smaller size drops elements from the end.
        // Resizing must come before the loop, since it may move the elements.
        if (size != value.size()) value.resize(size);
        for (auto& e : value) Field(v, "", e);
        v.EndList();
    } else if constexpr (detail::IsArray<T>::value) {
        // Only a local copy of the length is handed out, and it isn't read again: the loop covers
        // the array's N elements whatever the visitor writes to it.
        std::size_t size = value.size();
        if (!v.BeginList(name, size, true)) return;
        for (auto& e : value) Field(v, "", e);
        v.EndList();
    } else if constexpr (VisitableRecord<T>) {
        if (!v.BeginRecord(name)) return;
        value.VisitFields(v);
        v.EndRecord();
    } else {
        static_assert(!sizeof(T), "this field type cannot be reflected");
    }
}

}  // namespace engine
