#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

// The orbit camera rig: follows its target on a sphere given by azimuth,
// elevation (0 looks straight down) and radius, after all per-frame work.
class Tracker : public engine::Behaviour {
    ENGINE_CLASS(Tracker, engine::Behaviour)
public:
    enum class UpdateTime { Manual = 0, LateUpdate = 1 };

    float Azimuth() const { return _azimuth; }
    void SetAzimuth(float value);
    float Elevation() const { return _elevation; }
    void SetElevation(float value);
    float Radius() const { return _radius; }
    void SetRadius(float value);
    const engine::Vector3& BeginOffset() const { return _beginOffset; }
    void SetBeginOffset(const engine::Vector3& value) { _beginOffset = value; }
    const engine::Vector3& FinishOffset() const { return _finishOffset; }
    void SetFinishOffset(const engine::Vector3& value) { _finishOffset = value; }
    engine::Transform* Target() const { return _target.get(); }

    // The live tracker's azimuth, or 0 when there is none.
    static float CamAzimuth();
    static Tracker* Instance() { return _instance.get(); }

    void ChangeTarget(engine::Transform* target);
    void ChangeUpdateTime(UpdateTime updateTime) { _updateTime = updateTime; }
    void SetImm(bool value) { _immediately = value; }

    void Tracking();
    void Tracking(bool immediately);

    // Look point L and camera point C for the current values.
    void CalculateTrackingInfo(engine::Vector3& lookPoint, engine::Vector3& cameraPoint) const;

    void VisitOwnFields(engine::FieldVisitor& v);
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    UpdateTime _updateTime = UpdateTime::LateUpdate;
    engine::Ref<engine::Transform> _target;
    float _azimuth = 0.0f;
    float _elevation = 60.0f;
    float _radius = 15.0f;
    engine::Vector3 _beginOffset = engine::Vector3::zero();
    engine::Vector3 _finishOffset = engine::Vector3::zero();
    bool _immediately = true;
    float _moveSpeed = 3.5f;

    static engine::Ref<Tracker> _instance;
};

ENGINE_ENUM(Tracker::UpdateTime, {0, "Manual"}, {1, "LateUpdate"});
