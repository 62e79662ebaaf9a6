#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Nimbrel/Util/BehaviourBase.h"
#include "Nimbrel/Util/SimpleTF/SimpleTransformInfo.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/YieldInstructions.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class FieldVisitor;
}

namespace Velmora::Util::SimpleTF {

// The second keyed transformer: the target is given per call, several
// properties (world position, world rotation, local scale) change together,
// the begin pose may itself be a preset, the blend may overshoot, and there
// are quadratic Bézier moves and horizontal shakes. Presets and curves are
// looked up by their key text (the last of equal keys wins), in maps built
// once on the first frame or the first use. Every change takes a completion
// callback, which is also called when the change cannot start. Changes run
// as routines on this component and are not tracked: stop one through its
// handle. A target destroyed mid-change is no longer written; an end preset
// destroyed mid-change leaves the target at its last read pose; either way
// the change completes.
class SimpleTransformer2 : public Velmora::Util::BehaviourBase {
    ENGINE_CLASS(SimpleTransformer2, Velmora::Util::BehaviourBase)
public:
    enum class EOption : int { Position = 1, Rotation = 2, Scale = 4 };
    enum class EUpdateOption : int { Update = 0, FixedUpdate = 1 };

    struct CurveInfo {
        std::string Key;
        engine::AnimationCurve Curve;
        void VisitFields(engine::FieldVisitor& v);
    };

    using Callback = std::function<void()>;
    using Tf = engine::Ref<engine::Transform>;

    // Waits for the next fixed step (the Bézier move in FixedUpdate mode).
    static const engine::WaitForFixedUpdate WFFU;

    void Start() override;
    void VisitOwnFields(engine::FieldVisitor& v);

    // The scene fields, for objects built in code; read when the maps are built.
    void SetInfos(std::vector<engine::Ref<SimpleTransformInfo>> infos) { _infos = std::move(infos); }
    void SetCurves(std::vector<CurveInfo> curves) { _curves = std::move(curves); }

    // Builds the lookup maps, once.
    void InitSet();

    engine::Transform* GetTransform(const std::string& key);
    // The zero vector for an unknown key.
    engine::Vector3 GetPosition(const std::string& key);
    // Euler angles in degrees; the zero vector for an unknown key.
    engine::Vector3 GetRotation(const std::string& key);
    engine::Vector3 GetScale(const std::string& key);
    const engine::AnimationCurve* GetCurve(const std::string& key);

    void ChangeImmediate(Tf target, EOption option, const std::string& endKey);

    engine::Coroutine Change(Tf target, EOption option, float duration, const std::string& endKey,
                             const std::string& curveKey, Callback doneCallback = nullptr, bool isClamped = true);
    engine::Coroutine Change(Tf target, EOption option, float duration, const std::string& beginKey,
                             const std::string& endKey, const std::string& curveKey, Callback doneCallback = nullptr,
                             bool isClamped = true);

    engine::Coroutine ChangePositionBezier(Tf target, EUpdateOption updateOption, float duration,
                                           const std::string& middleKey, const std::string& endKey,
                                           const std::string& curveKey, Callback doneCallback = nullptr);
    // Each axis of the middle and end points is spread by a uniform random
    // offset in [-range/2, +range/2].
    engine::Coroutine ChangeRangePositionBezier(Tf target, EUpdateOption updateOption, float duration,
                                                const std::string& middleKey, engine::Vector3 middleRange,
                                                const std::string& endKey, engine::Vector3 endRange,
                                                const std::string& curveKey, Callback doneCallback = nullptr);

    // A horizontal shake around the target's position: shakingCount legs out
    // to random points at the current range and one leg home; the range
    // shrinks by rangeRatio each leg (toSmall) or grows up to maxRange ×
    // rangeRatio. The shake ends on its origin. A ratio of 0 with toSmall
    // false is refused.
    void Shake(Tf target, float duration, int shakingCount, float maxRange, float rangeRatio, bool toSmall);

    // (1 − t)² × start + 2(1 − t)t × middle + t² × end.
    static engine::Vector3 LerpBezier(const engine::Vector3& start, const engine::Vector3& middle,
                                      const engine::Vector3& end, float t);
    // The first leg's range of a growing shake: maxRange × rangeRatio^shakingCount.
    static float CalcShakeToLargeRange(float maxRange, float rangeRatio, int shakingCount);

private:
    struct ChangeParams {
        Tf target;
        Tf begin;
        Tf end;
        engine::AnimationCurve curve;
        float duration = 0.0f;
        Callback doneCallback;
        bool isClamped = true;
    };

    SimpleTransformInfo* FindInfo(const std::string& key);
    const CurveInfo* FindCurve(const std::string& key);
    engine::Coroutine StartChange(int flags, ChangeParams params);
    engine::Coroutine StartBezier(Tf target, EUpdateOption updateOption, float duration, const std::string& middleKey,
                                  engine::Vector3 middleRange, const std::string& endKey, engine::Vector3 endRange,
                                  const std::string& curveKey, Callback doneCallback);

    // One routine over the chosen properties; the seven below name its uses.
    static engine::Routine Co_ChangeProperties(int flags, ChangeParams p);
    static engine::Routine Co_ChangeAll(ChangeParams p);
    static engine::Routine Co_ChangePositionAndRotation(ChangeParams p);
    static engine::Routine Co_ChangePositionAndScale(ChangeParams p);
    static engine::Routine Co_ChangePosition(ChangeParams p);
    static engine::Routine Co_ChangeRotationAndScale(ChangeParams p);
    static engine::Routine Co_ChangeRotation(ChangeParams p);
    static engine::Routine Co_ChangeScale(ChangeParams p);
    static engine::Routine Co_ChangePositionBezier(Tf target, EUpdateOption updateOption, float duration,
                                                   Tf begin, Tf middle, Tf end, engine::Vector3 beginRange,
                                                   engine::Vector3 middleRange, engine::Vector3 endRange,
                                                   engine::AnimationCurve curve, Callback doneCallback);
    static engine::Routine Co_Shake(Tf target, float duration, int shakingCount, float maxRange, float rangeRatio,
                                    bool toSmall);

    std::vector<engine::Ref<SimpleTransformInfo>> _infos;
    std::vector<CurveInfo> _curves;
    bool _initedSet = false;
    std::unordered_map<std::string, engine::Ref<SimpleTransformInfo>> _infoSet;
    std::unordered_map<std::string, CurveInfo> _curveSet;
};

constexpr SimpleTransformer2::EOption operator|(SimpleTransformer2::EOption a, SimpleTransformer2::EOption b) {
    return static_cast<SimpleTransformer2::EOption>(static_cast<int>(a) | static_cast<int>(b));
}

}  // namespace Velmora::Util::SimpleTF
