/*
 * Looks up a preset and a curve by key and applies the preset's pose to the target. The public
 * methods differ only in the getter, setter, blend and channel they pass on: Immediate writes the
 * pose in the same call, while Animated starts Co_Change, which waits, blends frame by frame and
 * then frees its channel. World and local variants share one channel, so they replace each other,
 * while position, rotation and scale can run side by side. Failed lookups are logged and change
 * nothing.
 */
#include "Nimbrel/Util/SimpleTF/SimpleTransformer.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"

namespace Velmora::Util::SimpleTF {

namespace {

// These endings open with the bracket that closes the operation name in Report.
constexpr const char* NO_TARGET = "] 타겟이 지정되지 않았습니다.";
constexpr const char* NO_INFO = "] 해당 키의 정보를 찾을 수 없습니다. key: ";
constexpr const char* NO_CURVE = "] 해당 키의 커브를 찾을 수 없습니다. key: ";

// With "ChangePosition", NO_INFO and key "open", the text starts with
// "[SimpleTF.SimpleTransformer.ChangePosition]" and ends with "key: open".
void Report(const char* operation, const char* ending, const std::string& key = {}) {
    engine::Debug::LogError(std::string("[SimpleTF.SimpleTransformer.") + operation + ending + key);
}

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// These wrappers have the Blend signature for their value type and serve as the blend step of
// Co_Change.
Vector3 LerpVector(const Vector3& a, const Vector3& b, float t) { return Vector3::Lerp(a, b, t); }
Quaternion LerpRotation(const Quaternion& a, const Quaternion& b, float t) { return Quaternion::Lerp(a, b, t); }

}  // namespace

void SimpleTransformer::CurveInfo::VisitFields(engine::FieldVisitor& v) {
    engine::Field(v, "Key", Key);
    engine::Field(v, "Curve", Curve);
}

void SimpleTransformer::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_target", _target);
    engine::Field(v, "_infos", _infos);
    engine::Field(v, "_curves", _curves);
}

// Unset and destroyed entries are skipped, so a later live preset with the same key can still be
// found.
SimpleTransformInfo* SimpleTransformer::GetInfo(std::string_view key) const {
    for (const auto& info : _infos) {
        if (SimpleTransformInfo* i = info.get(); i != nullptr && i->Key == key) return i;
    }
    return nullptr;
}

// The result points into _curves, so it must not be kept across a SetCurves call.
const SimpleTransformer::CurveInfo* SimpleTransformer::GetCurve(std::string_view key) const {
    for (const CurveInfo& curve : _curves) {
        if (curve.Key == key) return &curve;
    }
    return nullptr;
}

// The parameters are taken by value because the routine outlives the call that starts it;
// references to the caller's temporaries would dangle after the first yield.
template <class V>
engine::Routine SimpleTransformer::Co_Change(engine::Ref<Transform> target, V begin, V end,
                                             engine::AnimationCurve curve, float delay, float duration,
                                             Blend<V> blend, Setter<V> setter, std::function<void()> finish) {
    if (!blend || !setter) co_return;
    // The delay is measured against a start time in double, so it stays exact when the clock is
    // large. Without a delay the first blend happens with no frame waited.
    if (delay > 0.0f) {
        const double start = engine::Time::timeAsDouble();
        while (engine::Time::timeAsDouble() - start < static_cast<double>(delay)) co_yield nullptr;
    }
    float timer = 0.0f;
    // A duration of 0 or less goes straight to the end pose, with no division by zero. With a
    // duration of 2 s and a timer of 0.5 s, the curve is read at 0.25 and its value is the blend
    // factor.
    while (timer < duration) {
        Transform* tf = target.get();
        // The target is looked up again after each yield, since it may be destroyed between
        // frames. Leaving the loop still reaches finish, which frees the channel.
        if (tf == nullptr) break;
        setter(*tf, blend(begin, end, curve.Evaluate(timer / duration)));
        co_yield nullptr;
        timer += engine::Time::deltaTime();
    }
    // The end pose is written exactly, whatever value the curve has at its end.
    if (Transform* tf = target.get()) setter(*tf, end);
    if (finish) finish();
}

// Both lookups come before the running change is stopped, so a wrong key leaves that change going.
// It must be stopped before the write, or its next frame would overwrite the snapped pose.
template <class V>
void SimpleTransformer::Immediate(const char* operation, const std::string& key, engine::Coroutine& channel,
                                  const Getter<V>& get, const Setter<V>& set) {
    Transform* target = _target.get();
    if (target == nullptr) return Report(operation, NO_TARGET);
    SimpleTransformInfo* info = GetInfo(key);
    if (info == nullptr) return Report(operation, NO_INFO, key);
    if (channel) {
        StopCoroutine(channel);
        channel = engine::Coroutine{};
    }
    set(*target, get(*info->transform()));
}

// The target, preset and curve are all checked before the channel is touched, so a failed request
// does not disturb a running change.
template <class V>
void SimpleTransformer::Animated(const char* operation, const std::string& infoKey, const std::string& curveKey,
                                 float delay, float duration, engine::Coroutine& channel, const Getter<V>& get,
                                 const Setter<V>& set, Blend<V> blend) {
    Transform* target = _target.get();
    if (target == nullptr) return Report(operation, NO_TARGET);
    SimpleTransformInfo* info = GetInfo(infoKey);
    if (info == nullptr) return Report(operation, NO_INFO, infoKey);
    const CurveInfo* curve = GetCurve(curveKey);
    if (curve == nullptr) return Report(operation, NO_CURVE, curveKey);
    if (channel) StopCoroutine(channel);
    channel = engine::Coroutine{};
    // Both poses are read here, before any delay, so moves of the target or preset during the
    // delay do not alter the path. The handle goes to a local first: a change that ends inside
    // StartCoroutine has already cleared the channel, and a direct assignment would put its ended
    // handle back. The finish callback holds the channel by reference, so the channel must be a
    // member and not a local variable.
    engine::Coroutine started =
        StartCoroutine(Co_Change<V>(_target, get(*target), get(*info->transform()), curve->Curve, delay, duration,
                                    std::move(blend), set, [&channel] { channel = engine::Coroutine{}; }));
    // A change without delay or duration has already finished.
    if (started.IsRunning()) channel = started;
}

namespace {
// Each getter serves both the target and the preset, so the two poses are always read in the same
// space.
const auto WorldPosition = [](const Transform& tf) { return tf.position(); };
const auto SetWorldPosition = [](Transform& tf, const Vector3& v) { tf.SetPosition(v); };
const auto LocalPosition = [](const Transform& tf) { return tf.localPosition(); };
const auto SetLocalPosition = [](Transform& tf, const Vector3& v) { tf.SetLocalPosition(v); };
const auto WorldRotation = [](const Transform& tf) { return tf.rotation(); };
const auto SetWorldRotation = [](Transform& tf, const Quaternion& q) { tf.SetRotation(q); };
const auto LocalRotation = [](const Transform& tf) { return tf.localRotation(); };
const auto SetLocalRotation = [](Transform& tf, const Quaternion& q) { tf.SetLocalRotation(q); };
const auto LocalScale = [](const Transform& tf) { return tf.localScale(); };
const auto SetLocalScale = [](Transform& tf, const Vector3& v) { tf.SetLocalScale(v); };
}  // namespace

void SimpleTransformer::ChangePositionImmediate(const std::string& key) {
    Immediate<Vector3>("ChangePositionImmediate", key, _coChangePosition, WorldPosition, SetWorldPosition);
}
void SimpleTransformer::ChangePosition(const std::string& infoKey, const std::string& curveKey, float delay,
                                       float duration) {
    Animated<Vector3>("ChangePosition", infoKey, curveKey, delay, duration, _coChangePosition, WorldPosition,
                      SetWorldPosition, LerpVector);
}
// Uses the same channel as the world variant, so a running world move is stopped first.
void SimpleTransformer::ChangeLocalPositionImmediate(const std::string& key) {
    Immediate<Vector3>("ChangeLocalPositionImmediate", key, _coChangePosition, LocalPosition, SetLocalPosition);
}
// Local values are relative to each object's own parent, so a preset under another parent can lead
// to a different world position.
void SimpleTransformer::ChangeLocalPosition(const std::string& infoKey, const std::string& curveKey, float delay,
                                            float duration) {
    Animated<Vector3>("ChangeLocalPosition", infoKey, curveKey, delay, duration, _coChangePosition, LocalPosition,
                      SetLocalPosition, LerpVector);
}
// Rotation has its own channel, so a running move continues while the target is turned.
void SimpleTransformer::ChangeRotationImmediate(const std::string& key) {
    Immediate<Quaternion>("ChangeRotationImmediate", key, _coChangeRotataion, WorldRotation, SetWorldRotation);
}
void SimpleTransformer::ChangeRotation(const std::string& infoKey, const std::string& curveKey, float delay,
                                       float duration) {
    Animated<Quaternion>("ChangeRotation", infoKey, curveKey, delay, duration, _coChangeRotataion, WorldRotation,
                         SetWorldRotation, LerpRotation);
}
void SimpleTransformer::ChangeLocalRotationImmediate(const std::string& key) {
    Immediate<Quaternion>("ChangeLocalRotationImmediate", key, _coChangeRotataion, LocalRotation,
                          SetLocalRotation);
}
void SimpleTransformer::ChangeLocalRotation(const std::string& infoKey, const std::string& curveKey, float delay,
                                            float duration) {
    Animated<Quaternion>("ChangeLocalRotation", infoKey, curveKey, delay, duration, _coChangeRotataion,
                         LocalRotation, SetLocalRotation, LerpRotation);
}
void SimpleTransformer::ChangeLocalScaleImmediate(const std::string& key) {
    Immediate<Vector3>("ChangeLocalScaleImmediate", key, _coChangeScale, LocalScale, SetLocalScale);
}
// The scale is animated in local space only, and can overlap with changes of position and
// rotation.
void SimpleTransformer::ChangeLocalScale(const std::string& infoKey, const std::string& curveKey, float delay,
                                         float duration) {
    Animated<Vector3>("ChangeLocalScale", infoKey, curveKey, delay, duration, _coChangeScale, LocalScale,
                      SetLocalScale, LerpVector);
}

}  // namespace Velmora::Util::SimpleTF

ENGINE_COMPONENT(Velmora::Util::SimpleTF::SimpleTransformer)
