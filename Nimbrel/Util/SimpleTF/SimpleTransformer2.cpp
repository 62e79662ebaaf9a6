/*
 * Looks up preset poses and curves by key and applies them to a target transform, either at once
 * or over time in a coroutine. A timed change first checks its target and keys, then hands
 * references, a copy of the curve and the callback to a static routine, which needs nothing more
 * from the component's maps. The maps are the state the calls share; they are filled once and then
 * only read. Starting a change does not stop an earlier one, so two running changes of the same
 * property on one target overwrite each other.
 */
#include "Nimbrel/Util/SimpleTF/SimpleTransformer2.h"

#include <cmath>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"

namespace Velmora::Util::SimpleTF {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// Plain ints, because the header gives EOption an operator| but no operator&. The values are
// separate bits, so option 5 means position (1) plus scale (4).
constexpr int POSITION = static_cast<int>(SimpleTransformer2::EOption::Position);
constexpr int ROTATION = static_cast<int>(SimpleTransformer2::EOption::Rotation);
constexpr int SCALE = static_cast<int>(SimpleTransformer2::EOption::Scale);

// These are std::string objects rather than literals, so that + can join them to the message
// literals below.
const std::string IMMEDIATE = "[SimpleTransformer2.ChangeImmediate] ";
const std::string CHANGE = "[SimpleTransformer2.Change] ";
const std::string BEZIER = "[SimpleTransformer2.ChangeBezier] ";

// Logs, calls the completion callback so that nobody waits for it, and gives no handle.
engine::Coroutine Refuse(const std::string& message, const SimpleTransformer2::Callback& doneCallback) {
    engine::Debug::LogError(message);
    // Runs inside the caller's own call, before it has received the empty handle, so the callback
    // must not count on a handle being stored.
    if (doneCallback) doneCallback();
    return engine::Coroutine{};
}

// A uniform random offset of [-range/2, +range/2] on each axis.
Vector3 Spread(const Vector3& range) {
    // A range of 4 on an axis gives an offset from -2 to +2. A zero range gives no offset, which
    // the plain Bézier move and the start point rely on.
    return Vector3(engine::Random::Range(-range.x / 2.0f, range.x / 2.0f),
                   engine::Random::Range(-range.y / 2.0f, range.y / 2.0f),
                   engine::Random::Range(-range.z / 2.0f, range.z / 2.0f));
}

}  // namespace

const engine::WaitForFixedUpdate SimpleTransformer2::WFFU{};

void SimpleTransformer2::CurveInfo::VisitFields(engine::FieldVisitor& v) {
    // The strings are the names the visitor sees, so they are separate from the C++ member names
    // and must be kept when a member is renamed.
    engine::Field(v, "Key", Key);
    engine::Field(v, "Curve", Curve);
}

void SimpleTransformer2::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_infos", _infos);
    engine::Field(v, "_curves", _curves);
}

// Lookups also call InitSet, so another object may use this component before its Start has run.
void SimpleTransformer2::Start() { InitSet(); }

void SimpleTransformer2::InitSet() {
    // Once this flag is set, lists given through SetInfos or SetCurves no longer reach the
    // lookups.
    if (_initedSet) return;
    _initedSet = true;
    _infoSet.clear();
    _curveSet.clear();
    for (const auto& info : _infos) {
        // Empty references are skipped, because the key is read from the object itself.
        // insert_or_assign overwrites, so of two presets with the key "A" the later one in the
        // list stays.
        if (SimpleTransformInfo* i = info.get()) _infoSet.insert_or_assign(i->Key, info);
    }
    // The map holds its own copy of the curve, so a later edit of _curves does not change what
    // lookups return.
    for (const CurveInfo& curve : _curves) _curveSet.insert_or_assign(curve.Key, curve);
}

// Gives null for an empty key, an unknown key, or a known key whose preset no longer exists. An
// empty key is turned away even if a preset was stored under it.
SimpleTransformInfo* SimpleTransformer2::FindInfo(const std::string& key) {
    InitSet();
    if (key.empty()) return nullptr;
    auto it = _infoSet.find(key);
    return it == _infoSet.end() ? nullptr : it->second.get();
}

const SimpleTransformer2::CurveInfo* SimpleTransformer2::FindCurve(const std::string& key) {
    InitSet();
    if (key.empty()) return nullptr;
    auto it = _curveSet.find(key);
    // Points into the map. The address stays good because InitSet fills the map once and nothing
    // erases from it afterwards.
    return it == _curveSet.end() ? nullptr : &it->second;
}

Transform* SimpleTransformer2::GetTransform(const std::string& key) {
    SimpleTransformInfo* info = FindInfo(key);
    return info ? info->transform() : nullptr;
}

// A missing preset and one that stands at the origin both give zero; use GetTransform to tell them
// apart.
Vector3 SimpleTransformer2::GetPosition(const std::string& key) {
    Transform* tf = GetTransform(key);
    return tf ? tf->position() : Vector3::zero();
}

Vector3 SimpleTransformer2::GetRotation(const std::string& key) {
    Transform* tf = GetTransform(key);
    return tf ? tf->eulerAngles() : Vector3::zero();
}

// This is the local scale, while GetPosition and GetRotation give world values. An unknown key
// gives a scale of zero, not one, so check the key before applying the result to an object.
Vector3 SimpleTransformer2::GetScale(const std::string& key) {
    Transform* tf = GetTransform(key);
    return tf ? tf->localScale() : Vector3::zero();
}

// The pointer belongs to this component's map; the caller must not keep it beyond the component's
// life.
const engine::AnimationCurve* SimpleTransformer2::GetCurve(const std::string& key) {
    const CurveInfo* curve = FindCurve(key);
    return curve ? &curve->Curve : nullptr;
}

// Copies the chosen properties in one go, without curve, callback or handle. A failed check logs
// and leaves the target untouched.
void SimpleTransformer2::ChangeImmediate(Tf target, EOption option, const std::string& endKey) {
    InitSet();
    Transform* tf = target.get();
    // LogError is returned from a void function, which lets the log and the exit share one
    // statement.
    if (tf == nullptr) return engine::Debug::LogError(IMMEDIATE + "타겟을 찾을 수 없습니다.");
    if (endKey.empty()) return engine::Debug::LogError(IMMEDIATE + "변경할 정보의 키가 없습니다.");
    Transform* end = GetTransform(endKey);
    if (end == nullptr) return engine::Debug::LogError(IMMEDIATE + "해당 키의 정보를 찾을 수 없습니다. key: " + endKey);
    const int flags = static_cast<int>(option);
    // The tests are independent, so options combine: 5 writes position and scale, since 5 & 2 is 0
    // and the rotation is left alone.
    if (flags & POSITION) tf->SetPosition(end->position());
    if (flags & ROTATION) tf->SetRotation(end->rotation());
    if (flags & SCALE) tf->SetLocalScale(end->localScale());
}

// Blends from the target's own pose to a preset. The checks run in a fixed order and the first
// failure ends the call through Refuse, so just one message is logged and the callback still runs.
engine::Coroutine SimpleTransformer2::Change(Tf target, EOption option, float duration, const std::string& endKey,
                                             const std::string& curveKey, Callback doneCallback, bool isClamped) {
    InitSet();
    if (!target) return Refuse(CHANGE + "타겟을 찾을 수 없습니다.", doneCallback);
    if (endKey.empty()) return Refuse(CHANGE + "끝 정보의 키가 없습니다.", doneCallback);
    if (curveKey.empty()) return Refuse(CHANGE + "커브 정보의 키가 없습니다.", doneCallback);
    Transform* end = GetTransform(endKey);
    if (end == nullptr) return Refuse(CHANGE + "끝 정보를 찾을 수 없습니다. key: " + endKey, doneCallback);
    const CurveInfo* curve = FindCurve(curveKey);
    if (curve == nullptr) return Refuse(CHANGE + "커브 정보를 찾을 수 없습니다. key: " + curveKey, doneCallback);
    const int flags = static_cast<int>(option);
    // StartChange treats whatever it does not recognise as a scale change, so an option without a
    // known bit has to be stopped here. Option 8 gives 8 & 7 = 0 and is refused, while 9 passes
    // and later counts as position alone.
    if ((flags & (POSITION | ROTATION | SCALE)) == 0) {
        return Refuse(CHANGE + "해당 옵션을 실행할 수 없습니다. option: " + std::to_string(flags), doneCallback);
    }
    // The target is passed as the begin as well, so the routine reads its starting pose from it.
    // The callback is moved only now, because the refusals above still needed it.
    return StartChange(flags, ChangeParams{target, target, Tf(end), curve->Curve, duration, std::move(doneCallback),
                                           isClamped});
}

// Blends between two presets. The target does not have to be near the begin preset: the first step
// places it on the blend between the presets, wherever it stood before.
engine::Coroutine SimpleTransformer2::Change(Tf target, EOption option, float duration, const std::string& beginKey,
                                             const std::string& endKey, const std::string& curveKey,
                                             Callback doneCallback, bool isClamped) {
    InitSet();
    if (!target) return Refuse(CHANGE + "타겟을 찾을 수 없습니다.", doneCallback);
    if (beginKey.empty()) return Refuse(CHANGE + "시작 정보의 키가 없습니다.", doneCallback);
    if (endKey.empty()) return Refuse(CHANGE + "끝 정보의 키가 없습니다.", doneCallback);
    if (curveKey.empty()) return Refuse(CHANGE + "커브 정보의 키가 없습니다.", doneCallback);
    Transform* begin = GetTransform(beginKey);
    if (begin == nullptr) return Refuse(CHANGE + "시작 정보를 찾을 수 없습니다. key: " + beginKey, doneCallback);
    Transform* end = GetTransform(endKey);
    if (end == nullptr) return Refuse(CHANGE + "끝 정보를 찾을 수 없습니다. key: " + endKey, doneCallback);
    const CurveInfo* curve = FindCurve(curveKey);
    if (curve == nullptr) return Refuse(CHANGE + "커브 정보를 찾을 수 없습니다. key: " + curveKey, doneCallback);
    const int flags = static_cast<int>(option);
    if ((flags & (POSITION | ROTATION | SCALE)) == 0) {
        return Refuse(CHANGE + "해당 옵션을 실행할 수 없습니다. option: " + std::to_string(flags), doneCallback);
    }
    return StartChange(flags, ChangeParams{target, Tf(begin), Tf(end), curve->Curve, duration,
                                           std::move(doneCallback), isClamped});
}

// Expects at least one known bit in flags. The mask drops unknown bits, so that 9 reaches the
// position case instead of falling to the default.
engine::Coroutine SimpleTransformer2::StartChange(int flags, ChangeParams params) {
    switch (flags & (POSITION | ROTATION | SCALE)) {
        case POSITION | ROTATION | SCALE: return StartCoroutine(Co_ChangeAll(std::move(params)));
        case POSITION | ROTATION: return StartCoroutine(Co_ChangePositionAndRotation(std::move(params)));
        case POSITION | SCALE: return StartCoroutine(Co_ChangePositionAndScale(std::move(params)));
        case POSITION: return StartCoroutine(Co_ChangePosition(std::move(params)));
        case ROTATION | SCALE: return StartCoroutine(Co_ChangeRotationAndScale(std::move(params)));
        case ROTATION: return StartCoroutine(Co_ChangeRotation(std::move(params)));
        // With the other six combinations handled above and zero refused by Change, only SCALE
        // alone arrives here.
        default: return StartCoroutine(Co_ChangeScale(std::move(params)));
    }
}

// Not a coroutine itself, as it has no co_yield: it builds the shared routine with fixed flags and
// passes it on. The six functions after it work the same way.
engine::Routine SimpleTransformer2::Co_ChangeAll(ChangeParams p) {
    return Co_ChangeProperties(POSITION | ROTATION | SCALE, std::move(p));
}
engine::Routine SimpleTransformer2::Co_ChangePositionAndRotation(ChangeParams p) {
    return Co_ChangeProperties(POSITION | ROTATION, std::move(p));
}
engine::Routine SimpleTransformer2::Co_ChangePositionAndScale(ChangeParams p) {
    return Co_ChangeProperties(POSITION | SCALE, std::move(p));
}
engine::Routine SimpleTransformer2::Co_ChangePosition(ChangeParams p) {
    return Co_ChangeProperties(POSITION, std::move(p));
}
engine::Routine SimpleTransformer2::Co_ChangeRotationAndScale(ChangeParams p) {
    return Co_ChangeProperties(ROTATION | SCALE, std::move(p));
}
engine::Routine SimpleTransformer2::Co_ChangeRotation(ChangeParams p) {
    return Co_ChangeProperties(ROTATION, std::move(p));
}
engine::Routine SimpleTransformer2::Co_ChangeScale(ChangeParams p) { return Co_ChangeProperties(SCALE, std::move(p)); }

// The parameters are taken by value, so they live in the coroutine's frame and outlast the call
// that started the change.
engine::Routine SimpleTransformer2::Co_ChangeProperties(int flags, ChangeParams p) {
    const bool position = flags & POSITION, rotation = flags & ROTATION, scale = flags & SCALE;
    float timer = 0.0f;
    Vector3 beginPosition, beginScale;
    Quaternion beginRotation;
    // Read once, before the first write. When begin is the target itself, reading it again later
    // would feed the blend its own output.
    if (Transform* begin = p.begin.get()) {
        beginPosition = begin->position();
        beginRotation = begin->rotation();
        beginScale = begin->localScale();
    }
    // The end pose, read on every step so that a moving end is followed; kept
    // when the end preset goes away.
    Vector3 endPosition = beginPosition, endScale = beginScale;
    Quaternion endRotation = beginRotation;
    // Captures by reference, which works across co_yield because the locals stay in the
    // coroutine's frame. When the end is gone it leaves the last values as they are.
    auto readEnd = [&] {
        Transform* end = p.end.get();
        if (end == nullptr) return false;
        endPosition = end->position();
        endRotation = end->rotation();
        endScale = end->localScale();
        return true;
    };
    // Needed before the loop too: with a duration of 0 the loop is skipped and the final write
    // takes its pose from this read.
    bool endAlive = readEnd();
    // A duration of zero or less never enters the loop, so the division below does not meet a
    // zero. Losing the end preset also leads to the final write, with the last pose read.
    while (timer < p.duration && endAlive) {
        Transform* target = p.target.get();
        if (target == nullptr) break;
        // With a duration of 2 and a timer of 0.5 the curve is evaluated at 0.25. If it returns
        // 1.2, a move from 0 to 10 stops at 10 when clamped and reaches 12 when not.
        const float a = p.curve.Evaluate(timer / p.duration);
        if (position) {
            target->SetPosition(p.isClamped ? Vector3::Lerp(beginPosition, endPosition, a)
                                            : Vector3::LerpUnclamped(beginPosition, endPosition, a));
        }
        if (rotation) {
            target->SetRotation(p.isClamped ? Quaternion::Lerp(beginRotation, endRotation, a)
                                            : Quaternion::LerpUnclamped(beginRotation, endRotation, a));
        }
        if (scale) {
            target->SetLocalScale(p.isClamped ? Vector3::Lerp(beginScale, endScale, a)
                                              : Vector3::LerpUnclamped(beginScale, endScale, a));
        }
        co_yield nullptr;
        // Added after the wait, so the first step is drawn at time 0 and each later one counts the
        // frame that has just passed.
        timer += engine::Time::deltaTime();
        endAlive = readEnd();
    }
    // The loop's last write was for a time short of the duration, so the end pose is set exactly
    // here, even if the curve does not finish at 1. The target is fetched again because it may
    // have gone during the wait.
    if (Transform* target = p.target.get()) {
        if (position) target->SetPosition(endPosition);
        if (rotation) target->SetRotation(endRotation);
        if (scale) target->SetLocalScale(endScale);
    }
    // Reached on the routine's normal way out, also when the target is gone. Stopping the routine
    // through its handle skips it.
    if (p.doneCallback) p.doneCallback();
}

engine::Coroutine SimpleTransformer2::ChangePositionBezier(Tf target, EUpdateOption updateOption, float duration,
                                                           const std::string& middleKey, const std::string& endKey,
                                                           const std::string& curveKey, Callback doneCallback) {
    // Zero ranges switch off the random spread, so both public Bézier calls share one path.
    return StartBezier(std::move(target), updateOption, duration, middleKey, Vector3::zero(), endKey, Vector3::zero(),
                       curveKey, std::move(doneCallback));
}

engine::Coroutine SimpleTransformer2::ChangeRangePositionBezier(Tf target, EUpdateOption updateOption,
                                                                float duration, const std::string& middleKey,
                                                                Vector3 middleRange, const std::string& endKey,
                                                                Vector3 endRange, const std::string& curveKey,
                                                                Callback doneCallback) {
    return StartBezier(std::move(target), updateOption, duration, middleKey, middleRange, endKey, endRange, curveKey,
                       std::move(doneCallback));
}

engine::Coroutine SimpleTransformer2::StartBezier(Tf target, EUpdateOption updateOption, float duration,
                                                  const std::string& middleKey, Vector3 middleRange,
                                                  const std::string& endKey, Vector3 endRange,
                                                  const std::string& curveKey, Callback doneCallback) {
    InitSet();
    if (!target) return Refuse(BEZIER + "타겟을 찾을 수 없습니다.", doneCallback);
    if (middleKey.empty()) return Refuse(BEZIER + "중간 정보의 키가 없습니다.", doneCallback);
    if (endKey.empty()) return Refuse(BEZIER + "끝 정보의 키가 없습니다.", doneCallback);
    if (curveKey.empty()) return Refuse(BEZIER + "커브 정보의 키가 없습니다.", doneCallback);
    Transform* middle = GetTransform(middleKey);
    if (middle == nullptr) return Refuse(BEZIER + "중간 정보를 찾을 수 없습니다. key: " + middleKey, doneCallback);
    Transform* end = GetTransform(endKey);
    if (end == nullptr) return Refuse(BEZIER + "끝 정보를 찾을 수 없습니다. key: " + endKey, doneCallback);
    const CurveInfo* curve = FindCurve(curveKey);
    if (curve == nullptr) return Refuse(BEZIER + "커브 정보를 찾을 수 없습니다. key: " + curveKey, doneCallback);
    // Copied before the call below moves target away; the order in which arguments are evaluated
    // is not fixed, so both could not be done there.
    Tf begin = target;
    // The start gets a zero range, so the path begins exactly at the target while only the middle
    // and end may be spread.
    return StartCoroutine(Co_ChangePositionBezier(std::move(target), updateOption, duration, std::move(begin),
                                                  Tf(middle), Tf(end), Vector3::zero(), middleRange, endRange,
                                                  curve->Curve, std::move(doneCallback)));
}

// The three weights add up to 1. For points 0, 10 and 4 at t = 0.5 they are 0.25, 0.5 and 0.25,
// giving 0 + 5 + 1 = 6: the curve is pulled toward the middle without touching it. t is not
// clamped.
Vector3 SimpleTransformer2::LerpBezier(const Vector3& start, const Vector3& middle, const Vector3& end, float t) {
    const float u = 1.0f - t;
    return start * (u * u) + middle * (2.0f * u * t) + end * (t * t);
}

engine::Routine SimpleTransformer2::Co_ChangePositionBezier(Tf target, EUpdateOption updateOption, float duration,
                                                            Tf begin, Tf middle, Tf end, Vector3 beginRange,
                                                            Vector3 middleRange, Vector3 endRange,
                                                            engine::AnimationCurve curve, Callback doneCallback) {
    float timer = 0.0f;
    // The three points are fixed for the whole move.
    const Vector3 start = (begin ? begin->position() : Vector3::zero()) + Spread(beginRange);
    // The random offset is drawn here once, as a new one per step would make the path jitter. If
    // the middle or end is gone, the start point takes its place. Unlike Change, a moving end
    // preset is not followed.
    const Vector3 control = (middle ? middle->position() : start) + Spread(middleRange);
    const Vector3 finish = (end ? end->position() : start) + Spread(endRange);
    while (timer < duration) {
        Transform* tf = target.get();
        if (tf == nullptr) break;
        tf->SetPosition(LerpBezier(start, control, finish, curve.Evaluate(timer / duration)));
        // The time added must match the kind of step waited for. With a fixed step of 0.02 and a
        // duration of 1 the move takes about 50 fixed steps, whatever the frame rate.
        if (updateOption == EUpdateOption::FixedUpdate) {
            co_yield WFFU;
            timer += engine::Time::fixedDeltaTime();
        } else {
            co_yield nullptr;
            timer += engine::Time::deltaTime();
        }
    }
    // Lands on the drawn end point, offset included, whatever value the curve ends on.
    if (Transform* tf = target.get()) tf->SetPosition(finish);
    if (doneCallback) doneCallback();
}

float SimpleTransformer2::CalcShakeToLargeRange(float maxRange, float rangeRatio, int shakingCount) {
    // For a range of 2, a ratio of 0.5 and 3 shakes this gives 2 × 0.125 = 0.25. Dividing by the
    // ratio after each leg then makes the outward legs 0.25, 0.5 and 1.
    return maxRange * std::pow(rangeRatio, static_cast<float>(shakingCount));
}

void SimpleTransformer2::Shake(Tf target, float duration, int shakingCount, float maxRange, float rangeRatio,
                               bool toSmall) {
    InitSet();
    // A count of 0 would be a division by zero in Co_Shake. This exit is silent, and as Shake
    // returns nothing the caller cannot tell.
    if (shakingCount == 0 || !target) return;
    if (!toSmall && rangeRatio == 0.0f) {
        // Growing legs divide the range by the ratio.
        engine::Debug::LogError("[SimpleTransformer2.Shake] rangeRatio가 0이면 흔들림 범위를 키울 수 없습니다. rangeRatio: 0");
        return;
    }
    StartCoroutine(Co_Shake(std::move(target), duration, shakingCount, maxRange, rangeRatio, toSmall));
}

engine::Routine SimpleTransformer2::Co_Shake(Tf target, float duration, int shakingCount, float maxRange,
                                             float rangeRatio, bool toSmall) {
    // The time of one leg: 0.25 for a duration of 1 and a count of 4. The leg home takes one more
    // interval on top.
    const float interval = duration / static_cast<float>(shakingCount);
    float range = toSmall ? maxRange : CalcShakeToLargeRange(maxRange, rangeRatio, shakingCount);
    if (target == nullptr) co_return;
    // Legs are placed around this fixed point, not around the current position, so the shake does
    // not drift.
    const Vector3 origin = target->position();
    // Runs one pass more than shakingCount; in that last pass end stays at the origin, which makes
    // it the leg home.
    for (int i = 0; i <= shakingCount; ++i) {
        Transform* tf = target.get();
        if (tf == nullptr) co_return;
        // Taken from where the target is now, since the previous leg may have stopped just short
        // of its end and starting from that end would show as a jump.
        const Vector3 begin = tf->position();
        Vector3 end = origin;
        if (i != shakingCount) {
            const float angle = engine::Random::Range(0.0f, 360.0f);
            // Turning the right vector about the up axis keeps the height unchanged. The points
            // lie on a circle of radius range, not inside it.
            end = origin + (Quaternion::AngleAxis(angle, Vector3::up()) * Vector3::right()) * range;
        }
        float timer = 0.0f;
        while (timer < interval) {
            // Fetched anew after each wait, because the target can be destroyed between frames.
            tf = target.get();
            if (tf == nullptr) co_return;
            tf->SetPosition(begin + (end - begin) * engine::Mathf::Clamp01(timer / interval));
            co_yield nullptr;
            timer += engine::Time::deltaTime();
        }
        // Shrinking from 2 with a ratio of 0.5 gives legs of 2, 1 and 0.5. The division relies on
        // Shake having refused a ratio of 0.
        range = toSmall ? range * rangeRatio : range / rangeRatio;
    }
    // The homeward leg stops short by up to a frame: end on the origin.
    if (Transform* tf = target.get()) tf->SetPosition(origin);
}

}  // namespace Velmora::Util::SimpleTF

ENGINE_COMPONENT(Velmora::Util::SimpleTF::SimpleTransformer2)
