/*
 * Keeps the local pose as the stored truth and derives the world pose from it on demand. World
 * setters convert into the parent's space and end in the local setters, which store the value,
 * call MarkDirty for the whole subtree and then run the OnTransformChanged hook. Readers call
 * RefreshWorld when the cache is dirty, which pulls dirty ancestors up to date first. A child's
 * parent_ and its parent's children_ must agree, while transforms without a parent are ordered by
 * the engine's scenes, so hierarchy edits update one or the other.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(engine::Transform)

namespace engine {

Transform::~Transform() = default;

void Transform::VisitOwnFields(FieldVisitor& v) {
    Field(v, "localPosition", localPosition_);
    Field(v, "localRotation", localRotation_);
    Field(v, "localScale", localScale_);
}

// Makes up for fields written without the setters: the rotation is brought back to unit length,
// and the caches, counters and hook are handled as after a normal set.
void Transform::OnValidate() {
    localRotation_ = Quaternion::Normalize(localRotation_);
    MarkDirty();
    OnTransformChanged();
}

namespace {
// Exactly the same value: setting it again changes nothing but hasChanged.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
}  // namespace

// Visits the whole subtree even where it is already dirty. Stopping early would leave a
// descendant's version_ unchanged after a second move, and a system comparing versions would miss
// it. Moving a parent with two leaf children adds 3 to changes_. The OnTransformChanged hook is
// left to the callers, which run it for the moved transform and not for its descendants.
void Transform::MarkDirty() {
    // Descendants' world poses depend on ours.
    worldDirty_ = true;
    inverseDirty_ = true;
    hasChanged_ = true;
    ++version_;
    ++changes_;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::RefreshWorld() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_ != nullptr) {
        // This call has to come first: it refreshes the parent, and the code below reads the
        // parent's cached worldRotation_ without checking its dirty flag.
        localToWorld_ = parent_->localToWorldMatrix() * local;
        // As parent_->rotation(), the parent being fresh now.
        const Quaternion& parentRotation =
            parent_->parent_ == nullptr ? parent_->localRotation_ : parent_->worldRotation_;
        // Composed from quaternions rather than taken out of the matrix, so scale cannot distort
        // it.
        worldRotation_ = parentRotation * localRotation_;
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
}

// ---- hierarchy ----

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogError("Transform child out of bounds");
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (parent_ == nullptr) return Engine::Current().scenes().RootSiblingIndex(this);
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_ == nullptr) {
        Engine::Current().scenes().SetRootSiblingIndex(this, index);
        return;
    }
    auto& list = parent_->children_;
    auto it = std::find(list.begin(), list.end(), this);
    list.erase(it);
    // The index counts positions after the removal: in A, B, C, D, moving A to 2 gives B, C, A, D.
    // The clamp also turns the huge index from SetAsLastSibling into the end of the list. Order
    // does not affect the pose, so nothing is marked dirty.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Descends one level per path part, so a plain name is looked up among the direct children only.
// The first sibling with a matching name is taken, with no return to a later namesake if the rest
// of the path fails. Empty parts are skipped, which makes "a//b" equal to "a/b"; an empty path or
// "/" gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (const Transform* c : current->children_) {
            if (c->name() == part) {
                next = c;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

// A transform counts as a child of itself, which SetParent relies on to refuse itself as parent.
// Null gives false.
bool Transform::IsChildOf(const Transform* parent) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == parent) return true;
    }
    return false;
}

// SetParent removes each child from children_, which is what ends the loop. The children keep
// their world pose.
void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

// Unlinks only: the transform is then in neither a child list nor, by this call, the root list,
// and its caches are not marked. The caller has to complete the move.
void Transform::DetachFromParent() {
    if (parent_ == nullptr) return;
    auto& list = parent_->children_;
    list.erase(std::find(list.begin(), list.end(), this));
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A cycle would make root() loop forever and MarkDirty recurse without end.
    if (parent != nullptr && parent->IsChildOf(this)) {
        Debug::LogError("Transform.SetParent: cannot make an object a child of itself or of its own descendant");
        return;
    }
    Vector3 worldPos, worldScale;
    Quaternion worldRot;
    // Read before unlinking, since these values depend on the old parent.
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }

    Transform* oldParent = parent_;
    DetachFromParent();
    if (oldParent == nullptr) Engine::Current().scenes().RemoveRoot(this);
    parent_ = parent;
    if (parent != nullptr) {
        parent->children_.push_back(this);
    } else {
        Engine::Current().scenes().AddRoot(this);
    }

    if (worldPositionStays) {
        if (parent != nullptr) {
            // Under an unrotated parent at (10,0,0) with scale 2, a world position of (14,0,0)
            // becomes local (2,0,0), and a world scale of 1 becomes 0.5.
            localPosition_ = parent->InverseTransformPoint(worldPos);
            localRotation_ = Quaternion::Inverse(parent->rotation()) * worldRot;
            Vector3 ps = parent->lossyScale();
            // No factor can restore a size under a zero parent scale, so that axis gets 0 instead
            // of infinity or NaN.
            auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
            localScale_ = Vector3(safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                                  safeDiv(worldScale.z, ps.z));
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    // Needed in both modes: with worldPositionStays false the local values stay and the world pose
    // moves. The hooks follow once links and pose are complete, so they see the final state.
    MarkDirty();
    OnParentChanged();
    OnTransformChanged();
    if (gameObject() != nullptr) gameObject()->OnParentChanged(GameObject::TransformKey{});
}

// ---- local pose ----

void Transform::SetLocalPosition(const Vector3& v) {
    if (Same(v, localPosition_)) {
        hasChanged_ = true;
        return;
    }
    localPosition_ = v;
    MarkDirty();
    OnTransformChanged();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    // Normalised before the comparison, so that (0,0,0,2) is recognised as the identity already
    // held.
    const Quaternion n = Quaternion::Normalize(q);
    if (Same(n, localRotation_)) {
        hasChanged_ = true;
        return;
    }
    localRotation_ = n;
    MarkDirty();
    OnTransformChanged();
}

void Transform::SetLocalScale(const Vector3& v) {
    if (Same(v, localScale_)) {
        hasChanged_ = true;
        return;
    }
    localScale_ = v;
    MarkDirty();
    OnTransformChanged();
}

Vector3 Transform::localEulerAngles() const { return localRotation_.eulerAngles(); }

void Transform::SetLocalEulerAngles(const Vector3& euler) { SetLocalRotation(Quaternion::Euler(euler)); }

// Sets both parts as one change, so version_ rises once and the hook runs once.
void Transform::SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    const Quaternion n = Quaternion::Normalize(rotation);
    if (Same(position, localPosition_) && Same(n, localRotation_)) {
        hasChanged_ = true;
        return;
    }
    localPosition_ = position;
    localRotation_ = n;
    MarkDirty();
    OnTransformChanged();
}

// ---- world pose ----

const Matrix4x4& Transform::worldToLocalMatrix() const {
    // Has its own flag because reading localToWorldMatrix clears worldDirty_ while the stored
    // inverse is still old.
    if (inverseDirty_) {
        worldToLocal_ = localToWorldMatrix().inverse();
        inverseDirty_ = false;
    }
    return worldToLocal_;
}

void Transform::SetPosition(const Vector3& v) {
    SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(v) : v);
}

void Transform::SetRotation(const Quaternion& q) {
    // Undoes the parent * local product of RefreshWorld: under a parent turned 90 degrees about y,
    // a world turn of 120 about y is stored as 30.
    SetLocalRotation(parent_ != nullptr ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::eulerAngles() const { return rotation().eulerAngles(); }

void Transform::SetEulerAngles(const Vector3& euler) { SetRotation(Quaternion::Euler(euler)); }

// Multiplies per axis up the chain and ignores rotation, so under a rotated, unevenly scaled
// hierarchy it only approximates the scale in the matrix.
Vector3 Transform::lossyScale() const {
    if (parent_ == nullptr) return localScale_;
    Vector3 s = parent_->lossyScale();
    return Vector3(s.x * localScale_.x, s.y * localScale_.y, s.z * localScale_.z);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    if (parent_ == nullptr) {
        SetLocalPositionAndRotation(position, rotation);
        return;
    }
    SetLocalPositionAndRotation(parent_->InverseTransformPoint(position),
                                Quaternion::Inverse(parent_->rotation()) * rotation);
}

Vector3 Transform::forward() const { return rotation() * Vector3::forward(); }
Vector3 Transform::right() const { return rotation() * Vector3::right(); }
Vector3 Transform::up() const { return rotation() * Vector3::up(); }

void Transform::SetForward(const Vector3& v) { SetRotation(Quaternion::LookRotation(v)); }
// The result depends on the given axis alone; any earlier turn around it is lost. SetUp works the
// same way.
void Transform::SetRight(const Vector3& v) { SetRotation(Quaternion::FromToRotation(Vector3::right(), v)); }
void Transform::SetUp(const Vector3& v) { SetRotation(Quaternion::FromToRotation(Vector3::up(), v)); }

// Applies rotation only, so the length is kept; TransformVector goes through the matrix and takes
// scale along.
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }

Vector3 Transform::TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return worldToLocalMatrix().MultiplyPoint3x4(p);
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(rotation()) * d;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return worldToLocalMatrix().MultiplyVector(v);
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    if (relativeTo == Space::World) {
        SetPosition(position() + translation);
    } else {
        // Moves along the transform's own axes, but by a distance in world units, whatever its
        // scale.
        SetPosition(position() + TransformDirection(translation));
    }
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * q);
    } else {
        Quaternion r = rotation();
        // The product reduces to q * r: a factor on the left turns about the world axes, one on
        // the right, as in the Self branch, about the transform's own.
        SetRotation(r * (Quaternion::Inverse(r) * q * r));
    }
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    Vector3 offset = position() - point;
    // The offset and the orientation get the same turn. Half a turn about y around (1,0,0) takes
    // (3,0,0) to (-1,0,0).
    SetPositionAndRotation(point + q * offset, q * rotation());
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) { LookAt(target.position(), worldUp); }

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 dir = worldPosition - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

// Overwrites the links of `other` without unlinking them, so it should have no parent or children
// yet. Taking over the same entry in the parent's list keeps the sibling order. The scenes' root
// list is not touched here.
void Transform::HandOverTo(Transform& other) {
    other.localPosition_ = localPosition_;
    other.localRotation_ = localRotation_;
    other.localScale_ = localScale_;
    other.parent_ = parent_;
    if (parent_ != nullptr) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        *it = &other;
    }
    other.children_ = std::move(children_);
    for (Transform* c : other.children_) c->parent_ = &other;
    parent_ = nullptr;
    // A moved-from vector is only promised to be valid, not empty.
    children_.clear();
    other.MarkDirty();
}

}  // namespace engine
