/*
 * Moves the main camera to poses looked up by key, either in one step or as a coroutine that
 * blends over time. Awake turns the two lists into maps, and both move calls read only those maps,
 * so they find nothing until it has run. A move resolves pose and camera first and stops the
 * running move only once it is sure to go ahead. _coMoveTo holds the one active move; the routine
 * clears it on its own way out, and StopMove clears it from outside.
 */
#include "Nimbrel/Util/SimpleCC/CameraController.h"

#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"

ENGINE_COMPONENT(Velmora::Util::SimpleCC::CameraController)

namespace Velmora::Util::SimpleCC {

using engine::AnimationCurve;
using engine::Camera;
using engine::Debug;
using engine::Mathf;
using engine::Quaternion;
using engine::Ref;
using engine::Routine;
using engine::Transform;
using engine::Vector3;

namespace {

constexpr const char* IMMEDIATE = "[Quillstone.SimpleCameraController.CameraMoveToImmediate] ";
constexpr const char* MOVE_TO = "[SimpleCameraController.CameraMoveTo] ";

}  // namespace

void CameraController::CameraData::VisitFields(engine::FieldVisitor& v) {
    engine::Field(v, "Key", Key);
    engine::Field(v, "Transform", Transform);
    engine::Field(v, "InfoCollector", InfoCollector);
}

void CameraController::CurveData::VisitFields(engine::FieldVisitor& v) {
    engine::Field(v, "Key", Key);
    engine::Field(v, "Curve", Curve);
}

void CameraController::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_cameraInfos", _cameraInfos);
    engine::Field(v, "_curveInfos", _curveInfos);
}

// The maps hold copies and are built once, so changing the lists afterwards does not alter what
// the lookups return.
void CameraController::Awake() {
    // A later entry of the same key replaces an earlier one.
    if (!_cameraInfoSet) {
        _cameraInfoSet.emplace();
        for (const CameraData& data : _cameraInfos) (*_cameraInfoSet)[data.Key] = data;
    }
    if (!_curveInfoSet) {
        _curveInfoSet.emplace();
        for (const CurveData& data : _curveInfos) (*_curveInfoSet)[data.Key] = data;
    }
}

// Null both for an unknown key and before Awake. The pointer refers into the map, which stays
// unchanged once it is built.
const CameraController::CameraData* CameraController::GetCameraInfo(const std::string& key) const {
    if (!_cameraInfoSet) return nullptr;
    auto it = _cameraInfoSet->find(key);
    return it == _cameraInfoSet->end() ? nullptr : &it->second;
}

const CameraController::CurveData* CameraController::GetCurve(const std::string& type) const {
    if (!_curveInfoSet) return nullptr;
    auto it = _curveInfoSet->find(type);
    return it == _curveInfoSet->end() ? nullptr : &it->second;
}

// InfoCollector wins over Transform when both are set. fieldOfView is emptied first, so a plain
// Transform pose leaves it without a value and the caller can tell that none was given.
Transform* CameraController::PoseOf(const CameraData& data, std::optional<float>& fieldOfView) {
    fieldOfView.reset();
    if (CameraInfo* info = data.InfoCollector.get()) {
        fieldOfView = info->FieldOfView();
        return info->transform();
    }
    return data.Transform.get();
}

void CameraController::StopMove() {
    if (_coMoveTo) StopCoroutine(_coMoveTo);
    _coMoveTo = engine::Coroutine();
}

void CameraController::CameraMoveToImmediate(const std::string& cameraKey) {
    const CameraData* data = GetCameraInfo(cameraKey);
    if (data == nullptr) {
        Debug::LogError(std::string(IMMEDIATE) + "해당 키 의 카메라 정보를 찾을 수 없습니다. " + cameraKey);
        return;
    }
    std::optional<float> fieldOfView;
    Transform* source = PoseOf(*data, fieldOfView);
    if (source == nullptr) {
        Debug::LogError(std::string(IMMEDIATE) + "해당 키 의 Transform 정보를 찾을 수 없습니다. camera: " + cameraKey);
        return;
    }
    Camera* camera = Camera::main();
    if (camera == nullptr) {
        Debug::LogError(std::string(IMMEDIATE) + "메인 카메라를 찾을 수 없습니다. camera: " + cameraKey);
        return;
    }
    // Comes after the checks so that a failed call leaves a running move alone, and before the
    // write because that move would overwrite the new pose on its next frame.
    StopMove();
    camera->transform()->SetPositionAndRotation(source->position(), source->rotation());
    if (fieldOfView) camera->SetFieldOfView(*fieldOfView);
}

void CameraController::CameraMoveTo(const std::string& cameraKey, const std::string& curveType, float duration) {
    const CameraData* data = GetCameraInfo(cameraKey);
    if (data == nullptr) {
        Debug::LogError(std::string(MOVE_TO) + "해당 키 의 카메라 정보를 찾을 수 없습니다. key: " + cameraKey);
        return;
    }
    std::optional<float> fieldOfView;
    Transform* target = PoseOf(*data, fieldOfView);
    if (target == nullptr) {
        Debug::LogError(std::string(MOVE_TO) + "해당 키 의 Transform 정보를 찾을 수 없습니다. camera: " + cameraKey);
        return;
    }
    Camera* camera = Camera::main();
    if (camera == nullptr) {
        Debug::LogError(std::string(MOVE_TO) + "메인 카메라를 찾을 수 없습니다. camera: " + cameraKey);
        return;
    }
    // A pose without a field of view aims at the camera's present one, so the blend distance is 0
    // and the view angle stays put.
    const float destFieldOfView = fieldOfView.value_or(camera->fieldOfView());

    const CurveData* curve = GetCurve(curveType);
    if (curve != nullptr && curve->Curve.length() > 0) {
        StopMove();
        // The routine runs up to its first yield inside this call, and only then is the handle
        // assigned. A reset of _coMoveTo made during that first step is therefore overwritten by
        // the returned handle.
        _coMoveTo = StartCoroutine(Co_CameraMoveTo(Ref<Transform>(target), destFieldOfView, curve->Curve, duration));
        // A move of no duration has already ended inside the call.
        if (!_coMoveTo.IsRunning()) _coMoveTo = engine::Coroutine();
        return;
    }
    Debug::LogError(std::string(MOVE_TO) + "해당 키 의 커브 정보를 찾을 수 없습니다. 카메라를 즉시 이동시킵니다. curve: " +
                    curveType);
    // Looks the pose up again by key and also stops a move in progress, so a missing curve still
    // brings the camera to its goal.
    CameraMoveToImmediate(cameraKey);
}

// The curve and the target handle are taken by value because the routine outlives the call that
// started it; references could dangle after the first yield.
Routine CameraController::Co_CameraMoveTo(Ref<Transform> targetTf, float destFieldOfView, AnimationCurve curve,
                                          float duration) {
    // The camera and the target are read once: a target that moves later is not followed.
    Ref<Camera> camera(Camera::main());
    if (!camera || !targetTf) {
        _coMoveTo = engine::Coroutine();
        co_return;
    }
    Transform* cameraTf = camera->transform();
    const Vector3 beginPos = cameraTf->position();
    const Quaternion beginRot = cameraTf->rotation();
    const Vector3 targetPos = targetTf->position();
    const Quaternion targetRot = targetTf->rotation();
    const float beginFieldOfView = camera->fieldOfView();
    const float fieldOfViewDistance = destFieldOfView - beginFieldOfView;

    float timer = 0.0f;
    // With a duration of 0 or less the loop is skipped, so there is no division by zero and the
    // final pose is written straight away.
    while (timer < duration) {
        // With a duration of 2 and timer at 0.5, u is 0.25. If the curve gives 0.6 there, the
        // position is 60% of the way, while a field of view going from 60 to 40 has reached 55.
        const float u = timer / duration;
        const float value = curve.Evaluate(u);
        // The clamp keeps the position between start and target even where the curve goes below 0
        // or above 1.
        cameraTf->SetPositionAndRotation(beginPos + (targetPos - beginPos) * Mathf::Clamp01(value),
                                         Quaternion::Lerp(beginRot, targetRot, value));
        // The field of view follows time, not the curve.
        camera->SetFieldOfView(beginFieldOfView + u * fieldOfViewDistance);
        co_yield nullptr;
        // Checked after each yield because cameraTf is a raw pointer that must not be used once
        // the camera is gone.
        if (!camera) {
            // The camera was destroyed during the move: nothing left to write.
            _coMoveTo = engine::Coroutine();
            co_return;
        }
        timer += engine::Time::deltaTime();
    }
    // The last pass of the loop has u below 1, and a curve need not end at 1, so the exact goal is
    // written here.
    cameraTf->SetPositionAndRotation(targetPos, targetRot);
    camera->SetFieldOfView(destFieldOfView);
    // Clears the finished move's handle so that a later StopMove has nothing to stop.
    _coMoveTo = engine::Coroutine();
}

}  // namespace Velmora::Util::SimpleCC
