/*
 * Places the camera on a sphere around a target and turns it to face the look point. The setters
 * keep the angles and radius in range, and LateUpdate or a manual Tracking call turns them into a
 * rotation and a position. The latest tracker to awake is shared through _instance.
 */
#include "Scripts/Tracker.h"

#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

ENGINE_COMPONENT(Tracker)

using namespace engine;

Ref<Tracker> Tracker::_instance;

namespace {
// value - floor(value / range) * range, limited to [0, range]; the range itself wraps to 0.
float Wrap(float value, float range) {
    // For range 360, -30 gives -30 + 360 = 330, and 360 gives 0.
    float wrapped = value - std::floor(value / range) * range;
    wrapped = Mathf::Clamp(wrapped, 0.0f, range);
    return wrapped >= range ? 0.0f : wrapped;
}
}  // namespace

void Tracker::VisitOwnFields(FieldVisitor& v) {
    Field(v, "_updateTime", _updateTime);
    Field(v, "_target", _target);
    Field(v, "_azimuth", _azimuth);
    Field(v, "_elevation", _elevation);
    Field(v, "_radius", _radius);
    Field(v, "_beginOffset", _beginOffset);
    Field(v, "_finishOffset", _finishOffset);
    Field(v, "_immediately", _immediately);
    Field(v, "_moveSpeed", _moveSpeed);
}

void Tracker::Awake() { _instance = Ref<Tracker>(this); }

void Tracker::OnDestroy() {
    // Destroying an older tracker must not unregister a newer one.
    if (_instance.get() == this) _instance.Reset();
}

void Tracker::LateUpdate() {
    if (_updateTime == UpdateTime::LateUpdate) Tracking(_immediately);
}

float Tracker::CamAzimuth() {
    Tracker* t = _instance.get();
    return t != nullptr ? t->_azimuth : 0.0f;
}

void Tracker::SetAzimuth(float value) { _azimuth = Wrap(value, 360.0f); }
// 90 itself wraps to 0, so a level view jumps to straight down.
void Tracker::SetElevation(float value) { _elevation = Wrap(value, 90.0f); }
void Tracker::SetRadius(float value) { _radius = value <= 0.0f ? 0.0f : value; }

void Tracker::ChangeTarget(Transform* target) {
    if (_target.get() != target) _target = Ref<Transform>(target);
}

// Needs a target; Tracking tests for one before calling.
void Tracker::CalculateTrackingInfo(Vector3& lookPoint, Vector3& cameraPoint) const {
    const float a = _azimuth, e = _elevation, r = _radius;
    lookPoint = _target->position() + _beginOffset;
    // Elevation 60 and radius 15 give h of about 13 and v = 7.5; at azimuth 0 the camera then sits
    // 13 behind the look point along z.
    const float h = r * Mathf::Cos((90.0f - e) * Mathf::Deg2Rad);
    const float v = r * Mathf::Sin((90.0f - e) * Mathf::Deg2Rad);
    cameraPoint = lookPoint + Vector3(Mathf::Cos((a - 90.0f) * Mathf::Deg2Rad) * h, v,
                                      Mathf::Sin((a - 90.0f) * Mathf::Deg2Rad) * h);
}

void Tracker::Tracking() { Tracking(_immediately); }

void Tracker::Tracking(bool immediately) {
    if (!_target) return;
    // The rotation is set at once, even when the position is eased.
    transform()->SetLocalRotation(Quaternion::Euler(90.0f - _elevation, -_azimuth, 0.0f));
    Vector3 look, camera;
    CalculateTrackingInfo(look, camera);
    // The finish offset is taken off before the step and added back after it, so it does not build
    // up from frame to frame.
    Vector3 next = immediately ? camera
                               : Vector3::MoveTowards(transform()->position() - _finishOffset, camera,
                                                      _moveSpeed * Time::deltaTime());
    transform()->SetPosition(next + _finishOffset);
}
