/*
 * Computes a walkable route, resamples it into closely spaced points and moves a ring of arrows
 * along them. Refresh asks for a new route when either end has moved, then TrackingArrows places
 * the arrows from the sample points, whether or not these are new. OnInit creates the path and the
 * point list that Refresh depends on, and after OnRelease Refresh returns early. Arrows are reused
 * rather than created: a starting index decides which one stands nearest the start.
 */
#include "ostrel/Navigator/NavigatorUnit_PathFinder.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMesh.h"
#include "ostrel/NavMeshHelper.h"

using engine::Vector3;

namespace Ostrel::Common::Navigator {

namespace {

float SqrDistance(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude(); }

// Also hands back the distance through length. Points that nearly coincide give a zero direction
// instead of a division by almost nothing.
Vector3 Direction(const Vector3& from, const Vector3& to, float& length) {
    const Vector3 delta = to - from;
    length = delta.magnitude();
    return length > 0.00001f ? delta / length : Vector3::zero();
}

}  // namespace

void NavigatorUnit_PathFinder::SetIsVisible(bool value) {
    _isVisible = value;
    // Refresh does nothing while invisible, so the arrows stand where they were left; this makes
    // them jump to the current trail instead of gliding to it.
    if (value) _immediatelyOnce = true;
    // A stopped unit keeps its arrows switched off.
    if (IsPlaying()) SetActiveAllArrows(value);
}

void NavigatorUnit_PathFinder::SetActiveAllArrows(bool active) {
    for (const auto& arrow : _arrows) {
        if (PathArrow* a = arrow.get()) a->gameObject()->SetActive(active);
    }
}

const std::vector<Vector3>& NavigatorUnit_PathFinder::SamplePoints() const {
    // Stands in before OnInit and after OnRelease, so the returned reference is valid even without
    // a list.
    static const std::vector<Vector3> none;
    return _samplePoints ? *_samplePoints : none;
}

void NavigatorUnit_PathFinder::HideAll() {
    for (const auto& arrow : _arrows) {
        if (PathArrow* a = arrow.get()) a->SetShow(false);
    }
}

void NavigatorUnit_PathFinder::OnInit() {
    _lastStartPoint = Vector3::zero();
    _lastEndPoint = Vector3::zero();
    _path = std::make_unique<engine::NavMeshPath>();
    _samplePoints = std::make_unique<std::vector<Vector3>>();
}

void NavigatorUnit_PathFinder::OnRelease() {
    _path.reset();
    _samplePoints.reset();
}

void NavigatorUnit_PathFinder::OnPlay() {
    // Arrows may still stand on the previous play's trail, so the first placement must not blend
    // from there.
    _immediatelyOnce = true;
    _progress = 0.0f;
    _arrowIndex = 0;
    SetActiveAllArrows(_isVisible);
    HideAll();
}

void NavigatorUnit_PathFinder::OnStop() { SetActiveAllArrows(false); }

void NavigatorUnit_PathFinder::Refresh(engine::Transform& targetTF, float offestY) {
    // While invisible the route is not recomputed and the march stands still.
    if (!_isVisible) return;
    engine::Transform* startTF = StartTF();
    if (startTF == nullptr || !_path || !_samplePoints) return;
    const Vector3 start = startTF->position();
    const Vector3 target = targetTF.position();
    const bool moved = SqrDistance(start, _lastStartPoint) > RECALCULATE_PATH_TOLERANCE ||
                       SqrDistance(target, _lastEndPoint) > RECALCULATE_PATH_TOLERANCE;
    // A failed computation keeps the old trail and the old ends, so it is tried again next time.
    if (!moved || RecalculatePath(start, target)) {
        _lastStartPoint = start;
        _lastEndPoint = target;
    }
    TrackingArrows(offestY);
}

bool NavigatorUnit_PathFinder::RecalculatePath(const Vector3& start, const Vector3& target) {
    const Vector3 destination = NavMeshHelper::Calc_AvailableMovePoint(target, true);
    // A zero vector from the helper is treated as "no usable point", here and in Resample.
    if (destination == Vector3::zero()) return false;
    if (!engine::NavMesh::CalculatePath(start, destination, engine::NavMesh::AllAreas, *_path)) return false;
    // A route needs at least a start and an end to give a direction.
    if (_path->corners().size() < 2) return false;
    Resample(_path->corners());
    return true;
}

// Walks the corners and adds a point every SAMPLE_INTERVAL, measured across corners, plus each
// corner reached. It stops once the travelled length passes 16.5 units (13.5 + 3), beyond the
// farthest arrow shown at scale 1.
void NavigatorUnit_PathFinder::Resample(const std::vector<Vector3>& corners) {
    const float limit = ARROW_SHOW_CONDITION_DIST_MAX + SAMPLE_SURPLUS_FACTOR;
    std::vector<Vector3>& points = *_samplePoints;
    points.clear();
    points.push_back(corners[0]);
    float travelled = 0.0f;
    // Distance walked since the last interval point. With segments of 2 and 1 units, the first
    // gives a point at 1.25 and carries 0.75, so the second gets its point after only 0.5.
    float carry = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const Vector3 p = corners[i - 1];
        const Vector3 c = corners[i];
        float length = 0.0f;
        const Vector3 d = Direction(p, c, length);
        float offset = 0.0f;
        while (length + carry >= SAMPLE_INTERVAL) {
            const float step = SAMPLE_INTERVAL - carry;
            offset += step;
            const Vector3 snapped = NavMeshHelper::Calc_AvailableMovePoint(p + d * offset, true);
            // One point that cannot be snapped discards the whole list; TrackingArrows then hides
            // the trail because fewer than two points remain.
            if (snapped == Vector3::zero()) {
                points.clear();
                return;
            }
            points.push_back(snapped);
            travelled += step;
            length -= step;
            carry = 0.0f;
            if (travelled > limit) return;
        }
        if (length > 0.0f) {
            carry += length;
            travelled += length;
        }
        points.push_back(c);
        if (travelled > limit) return;
    }
}

// Slot 0 is the arrow nearest the start. Slots wrap round the ring: with 10 arrows and _arrowIndex
// 8, slot 3 is arrow 1. An empty list gives null.
PathArrow* NavigatorUnit_PathFinder::ArrowAt(int slot) const {
    const int m = static_cast<int>(_arrows.size());
    int index = slot + _arrowIndex;
    if (index >= m) index -= m;
    if (index < 0 || index >= m) return nullptr;
    return _arrows[static_cast<std::size_t>(index)].get();
}

// Walks the sample points and drops an arrow at each spacing, counting slots from the start.
// Progress shifts the whole row forward, which makes it march.
void NavigatorUnit_PathFinder::TrackingArrows(float offsetY) {
    const std::vector<Vector3>& points = SamplePoints();
    const int m = static_cast<int>(_arrows.size());
    const float k = _arrowScaleFactor;
    const float dt = engine::Time::deltaTime();
    if (points.size() < 2) {
        HideAll();
        return;
    }
    _progress += dt;
    // After one full spacing the row would be back on the same places, so progress wraps and the
    // ring steps back by one. The arrow that was slot 0 becomes slot 1 and goes on from where it
    // was, while the last arrow becomes the new slot 0.
    if (_progress > PROGRESS_CLAMP_FACTOR) {
        _progress -= PROGRESS_CLAMP_FACTOR;
        _arrowIndex -= 1;
        if (_arrowIndex < 0) _arrowIndex = m - 1;
    }
    Vector3 cursor = points.front();
    const Vector3 end = points.back();
    PathArrow* arrow = ArrowAt(0);
    if (arrow == nullptr) {
        HideAll();
        return;
    }
    const float spacing = ARROW_INTERVAL_DIST * k;
    // The first arrow lies one to two spacings from the start: at scale 1 and progress 0.5 they
    // are due at 4.5, 7.5, 10.5 and so on.
    float next = spacing * (1.0f + _progress);
    float carried = 0.0f;
    float total = 0.0f;
    int slot = 0;
    // Squared, to match SqrDistance. The lift is included because arrows float offsetY above the
    // route: with offsetY 0.5, those within 1.5 units of the end are hidden.
    const float arrival = (offsetY + ARROW_ARRIVAL_OFFSET) * (offsetY + ARROW_ARRIVAL_OFFSET);
    const float blend = std::clamp(ARROW_LERP_FACTOR * dt, 0.0f, 1.0f);
    bool placing = true;
    for (std::size_t i = 1; i < points.size() && placing; ++i) {
        float length = 0.0f;
        const Vector3 d = Direction(cursor, points[i], length);
        // carried is the distance walked since the last arrow on earlier segments. With points
        // 1.25 apart and next at 4.5, three segments carry 3.75, so the arrow stands 0.75 into the
        // fourth.
        while (next <= length + carried) {
            const float step = next - carried;
            cursor += d * step;
            total += step;
            const Vector3 targetPos = cursor + Vector3::up() * offsetY;
            const engine::Quaternion targetRot = engine::Quaternion::LookRotation(d, Vector3::up());
            engine::Transform* tf = arrow->transform();
            // A hidden arrow may come from the other end of the trail, so it jumps into place; a
            // visible one is eased to avoid jerks when the route changes.
            if (_immediatelyOnce || !arrow->IsAnimating()) {
                tf->SetPositionAndRotation(targetPos, targetRot);
            } else {
                tf->SetPositionAndRotation(Vector3::Lerp(tf->position(), targetPos, blend),
                                           engine::Quaternion::Slerp(tf->rotation(), targetRot, ARROW_LERP_FACTOR * dt));
            }
            tf->SetLocalScale({k, k, k});
            // The distance band is measured along the route, but the arrival test uses the arrow's
            // actual, possibly still blending, position.
            const bool show = total >= ARROW_SHOW_CONDITION_DIST_MIN * k && total <= ARROW_SHOW_CONDITION_DIST_MAX * k &&
                              SqrDistance(tf->position(), end) >= arrival;
            arrow->SetShow(show);
            slot += 1;
            length -= step;
            // With two or more arrows the last slot is never placed and stays hidden, so that
            // arrow is already out of sight when it becomes slot 0 at the next wrap.
            if (slot < m - 1) {
                arrow = ArrowAt(slot);
                carried = 0.0f;
                next = spacing;
                if (arrow == nullptr) {
                    placing = false;
                    break;
                }
            } else {
                placing = false;
                break;
            }
        }
        if (!placing || i + 1 == points.size()) break;
        cursor = points[i];
        if (length > 0.0f) {
            carried += length;
            total += length;
        }
    }
    // slot is now the first one not placed, so this hides the arrows the route was too short for.
    for (int s = slot; s < m; ++s) {
        if (PathArrow* a = ArrowAt(s)) a->SetShow(false);
    }
    // Cleared only here: the early returns above leave it set, so the jump waits until there is a
    // trail to jump to.
    _immediatelyOnce = false;
}

void NavigatorUnit_PathFinder::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_arrows", _arrows);
    engine::Field(v, "_arrowScaleFactor", _arrowScaleFactor);
}

}  // namespace Ostrel::Common::Navigator

ENGINE_COMPONENT(Ostrel::Common::Navigator::NavigatorUnit_PathFinder)
