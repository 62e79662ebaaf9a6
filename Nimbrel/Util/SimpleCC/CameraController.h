#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "Nimbrel/Util/SimpleCC/CameraInfo.h"

namespace Velmora::Util::SimpleCC {

// Moves the main camera between named poses, at once or along a named curve.
// A move in progress is replaced by the next one, which starts from wherever
// the camera is. A call that cannot move (unknown key, a pose without a
// transform, no main camera) logs an error and changes nothing, not even a
// running move.
class CameraController : public engine::Behaviour {
    ENGINE_CLASS(CameraController, engine::Behaviour)
public:
    struct CameraData {
        std::string Key;
        // The pose, unless InfoCollector is set.
        engine::Ref<engine::Transform> Transform;
        // When set, its own transform is the pose and its field of view is taken.
        engine::Ref<CameraInfo> InfoCollector;

        void VisitFields(engine::FieldVisitor& v);
    };

    struct CurveData {
        std::string Key;
        // Normalised time 0..1 to progress 0..1; a curve without keys counts as missing.
        engine::AnimationCurve Curve;

        void VisitFields(engine::FieldVisitor& v);
    };

    void CameraMoveToImmediate(const std::string& cameraKey);
    // Over `duration` seconds of scaled frame time; 0 (or less) puts the
    // camera on the pose in the move's first step. An unknown curve logs and
    // moves at once.
    void CameraMoveTo(const std::string& cameraKey, const std::string& curveType, float duration);

    // For controllers built in code, before they wake (the lists are read once
    // then); scenes fill the lists as data.
    void SetCameraInfos(std::vector<CameraData> infos) { _cameraInfos = std::move(infos); }
    void SetCurveInfos(std::vector<CurveData> curves) { _curveInfos = std::move(curves); }
    // Whether an animated move is running.
    bool IsMoving() const { return _coMoveTo.IsRunning(); }

    void Awake() override;
    void VisitOwnFields(engine::FieldVisitor& v);

private:
    const CameraData* GetCameraInfo(const std::string& key) const;
    const CurveData* GetCurve(const std::string& type) const;
    // The pose's transform and its field of view (none: keep the camera's).
    static engine::Transform* PoseOf(const CameraData& data, std::optional<float>& fieldOfView);
    void StopMove();
    engine::Routine Co_CameraMoveTo(engine::Ref<engine::Transform> targetTf, float destFieldOfView,
                                    engine::AnimationCurve curve, float duration);

    std::vector<CameraData> _cameraInfos;
    std::vector<CurveData> _curveInfos;
    engine::Coroutine _coMoveTo;
    std::optional<std::unordered_map<std::string, CameraData>> _cameraInfoSet;
    std::optional<std::unordered_map<std::string, CurveData>> _curveInfoSet;
};

}  // namespace Velmora::Util::SimpleCC
