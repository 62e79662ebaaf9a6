#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Nimbrel/Util/BehaviourBase.h"
#include "Nimbrel/Util/SimpleTF/SimpleTransformInfo.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class FieldVisitor;
}

namespace Velmora::Util::SimpleTF {

// Moves one target transform between named presets along named curves, on
// three channels (position, rotation, scale): a change either snaps the
// target at once or animates it over a duration after an optional delay, and
// a new change on a channel replaces the running one. The end pose is read
// when the change starts. Changes run as routines on this component, so
// deactivating or destroying its object stops them. A target destroyed
// mid-change is no longer written; its channel is freed.
class SimpleTransformer : public Velmora::Util::BehaviourBase {
    ENGINE_CLASS(SimpleTransformer, Velmora::Util::BehaviourBase)
public:
    struct CurveInfo {
        std::string Key;
        engine::AnimationCurve Curve;
        void VisitFields(engine::FieldVisitor& v);
    };

    void VisitOwnFields(engine::FieldVisitor& v);

    // The scene fields, for objects built in code.
    void SetTarget(engine::Ref<engine::Transform> target) { _target = std::move(target); }
    void SetInfos(std::vector<engine::Ref<SimpleTransformInfo>> infos) { _infos = std::move(infos); }
    void SetCurves(std::vector<CurveInfo> curves) { _curves = std::move(curves); }

    // The first live preset / the first curve with exactly this key, or none.
    SimpleTransformInfo* GetInfo(std::string_view key) const;
    const CurveInfo* GetCurve(std::string_view key) const;

    void ChangePositionImmediate(const std::string& key);
    void ChangePosition(const std::string& infoKey, const std::string& curveKey, float delay, float duration);
    void ChangeLocalPositionImmediate(const std::string& key);
    void ChangeLocalPosition(const std::string& infoKey, const std::string& curveKey, float delay, float duration);
    void ChangeRotationImmediate(const std::string& key);
    void ChangeRotation(const std::string& infoKey, const std::string& curveKey, float delay, float duration);
    void ChangeLocalRotationImmediate(const std::string& key);
    void ChangeLocalRotation(const std::string& infoKey, const std::string& curveKey, float delay, float duration);
    void ChangeLocalScaleImmediate(const std::string& key);
    void ChangeLocalScale(const std::string& infoKey, const std::string& curveKey, float delay, float duration);

    // The running change of each channel (empty when idle).
    const engine::Coroutine& PositionChange() const { return _coChangePosition; }
    const engine::Coroutine& RotationChange() const { return _coChangeRotataion; }
    const engine::Coroutine& ScaleChange() const { return _coChangeScale; }

private:
    template <class V>
    using Blend = std::function<V(const V& begin, const V& end, float t)>;
    template <class V>
    using Setter = std::function<void(engine::Transform& target, const V& value)>;
    template <class V>
    using Getter = std::function<V(const engine::Transform& tf)>;

    template <class V>
    static engine::Routine Co_Change(engine::Ref<engine::Transform> target, V begin, V end,
                                     engine::AnimationCurve curve, float delay, float duration, Blend<V> blend,
                                     Setter<V> setter, std::function<void()> finish);

    template <class V>
    void Immediate(const char* operation, const std::string& key, engine::Coroutine& channel, const Getter<V>& get,
                   const Setter<V>& set);
    template <class V>
    void Animated(const char* operation, const std::string& infoKey, const std::string& curveKey, float delay,
                  float duration, engine::Coroutine& channel, const Getter<V>& get, const Setter<V>& set,
                  Blend<V> blend);

    engine::Ref<engine::Transform> _target;
    std::vector<engine::Ref<SimpleTransformInfo>> _infos;
    std::vector<CurveInfo> _curves;
    engine::Coroutine _coChangePosition;
    engine::Coroutine _coChangeRotataion;
    engine::Coroutine _coChangeScale;
};

}  // namespace Velmora::Util::SimpleTF
