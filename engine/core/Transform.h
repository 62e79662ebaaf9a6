#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

// Position, rotation and scale of a game object, and its place in the
// hierarchy (parent and ordered children). World values are cached and
// refreshed when the transform or an ancestor changes.
class Transform : public Component {
    ENGINE_CLASS(Transform, Component)
public:
    Transform() = default;
    ~Transform() override;

    // Hierarchy.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    // A descendant by name, or by a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* parent) const;
    void DetachChildren();

    // Local pose.
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& v);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& v);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& euler);
    void SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    // World pose.
    Vector3 position() const {
        if (parent_ == nullptr) return localPosition_;
        return localToWorldMatrix().GetPosition();
    }
    void SetPosition(const Vector3& v);
    Quaternion rotation() const {
        if (parent_ == nullptr) return localRotation_;
        if (worldDirty_) RefreshWorld();
        return worldRotation_;
    }
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& euler);
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 forward() const;
    void SetForward(const Vector3& v);
    Vector3 right() const;
    void SetRight(const Vector3& v);
    Vector3 up() const;
    void SetUp(const Vector3& v);

    const Matrix4x4& localToWorldMatrix() const {
        if (worldDirty_) RefreshWorld();
        return localToWorld_;
    }
    // The inverse of localToWorldMatrix, cached until the transform or an ancestor changes.
    const Matrix4x4& worldToLocalMatrix() const;

    Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up());
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());

    // Set whenever this transform or an ancestor changes; cleared by the user.
    bool hasChanged() const { return hasChanged_; }
    void SetHasChanged(bool value) { hasChanged_ = value; }

    // Counts every change to this transform or an ancestor; lets systems skip
    // unchanged objects without clearing hasChanged. A set to the value already
    // held is no change and keeps it.
    std::uint64_t version() const { return version_; }
    // Grows with every change of any transform: while it stays, no transform
    // has changed (a system watching a few can skip looking).
    static std::uint64_t changeCount() { return changes_; }

    void VisitOwnFields(FieldVisitor& v);
    void OnValidate() override;

protected:
    // Called after the local pose or the parent changed (before the cache is refreshed).
    virtual void OnTransformChanged() {}
    virtual void OnParentChanged() {}

private:
    friend class GameObject;
    friend class ObjectStore;

    void MarkDirty();
    // Computes the world pose of a dirty transform (and of its dirty ancestors).
    void RefreshWorld() const;
    void DetachFromParent();
    // Moves hierarchy and pose into `other`, which takes this transform's place.
    void HandOverTo(Transform& other);

    Vector3 localPosition_ = Vector3::zero();
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable bool worldDirty_ = true;
    mutable bool inverseDirty_ = true;
    mutable Matrix4x4 localToWorld_ = Matrix4x4::identity();
    mutable Matrix4x4 worldToLocal_ = Matrix4x4::identity();
    mutable Quaternion worldRotation_ = Quaternion::identity();
    std::uint64_t version_ = 0;
    bool hasChanged_ = true;
    static inline std::uint64_t changes_ = 0;  // engines run one at a time
};

}  // namespace engine
