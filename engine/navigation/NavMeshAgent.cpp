/*
 * Plans an agent's path in one call and writes it straight into its Detour crowd agent, so the
 * path is ready when the call returns. SetDestination, SetAreaMask and SyncFromTransform all go
 * through Plan, which works from requested_ and areaMask_ and needs both set beforehand. Position,
 * velocity and corridor are read live from the crowd, after a check of Placed that crowdIndex_ may
 * be used. Plan, ResetPath and Warp raise pathVersion_, which makes the cached remaining distance
 * stale.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/navigation/NavMeshCrowd.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavigationSystem.h"

ENGINE_COMPONENT(engine::NavMeshAgent)

namespace engine {

namespace {
constexpr int kMaxPathPolys = 256;  // the crowd's corridor holds this many
constexpr int kMaxCorners = NavMeshCorridorLength::kMaxCorners;
}  // namespace

// A Detached agent skips the removal, while Pending and Failed ones go through it like Placed
// ones. The engine or its navigation system may be gone by now, so both are looked up with care.
NavMeshAgent::~NavMeshAgent() {
    if (placement_ == Placement::Detached || !Engine::HasCurrent()) return;
    if (auto* system = Engine::Current().FindSystem<NavigationSystem>()) system->RemoveAgent(*this);
}

void NavMeshAgent::VisitOwnFields(FieldVisitor& v) {
    Field(v, "speed", speed_);
    Field(v, "angularSpeed", angularSpeed_);
    Field(v, "acceleration", acceleration_);
    Field(v, "stoppingDistance", stoppingDistance_);
    Field(v, "autoBraking", autoBraking_);
    Field(v, "radius", radius_);
    Field(v, "height", height_);
    Field(v, "avoidancePriority", avoidancePriority_);
    Field(v, "areaMask", areaMask_);
}

void NavMeshAgent::OnEnable() { Engine::Current().GetSystem<NavigationSystem>().AddAgent(*this); }

void NavMeshAgent::OnDisable() {
    if (!Engine::HasCurrent()) return;
    if (auto* system = Engine::Current().FindSystem<NavigationSystem>()) system->RemoveAgent(*this);
}

NavigationSystem* NavMeshAgent::System() const {
    if (!Engine::HasCurrent()) return nullptr;
    return Engine::Current().FindSystem<NavigationSystem>();
}

// The state alone does not allow the use of crowdIndex_: the system, its crowd or the crowd's
// agent can be missing. Other methods dereference all three after this test without asking again.
bool NavMeshAgent::Placed() const {
    if (placement_ != Placement::Placed) return false;
    NavigationSystem* system = System();
    return system != nullptr && system->crowd() != nullptr && system->crowd()->Agent(crowdIndex_) != nullptr;
}

dtCrowdAgentParams NavMeshAgent::CrowdParams(unsigned char filterSlot, bool ignoreOthers) const {
    dtCrowdAgentParams p{};
    p.radius = std::max(radius_, 0.01f);
    p.height = std::max(height_, 0.01f);
    p.maxAcceleration = std::max(acceleration_, 0.0f);
    float maxSpeed = isStopped_ ? 0.0f : std::max(speed_, 0.0f);
    // The distance left before the stopping point caps the speed at sqrt(2 * acceleration * left),
    // from which steady braking ends at rest. With speed 3.5 and acceleration 8, 1 unit left gives
    // 4, so 3.5 stays; 0.25 left gives 2. Inside a positive stopping distance the speed is 0 even
    // without autoBraking_.
    if (hasPath_ && maxSpeed > 0.0f) {
        const float left = remainingDistance() - std::max(stoppingDistance_, 0.0f);
        if (left <= 0.0f && stoppingDistance_ > 0.0f) {
            maxSpeed = 0.0f;
        } else if (autoBraking_ && p.maxAcceleration > 0.0f) {
            // Brake so as to come to rest where the stopping distance begins.
            maxSpeed = std::min(maxSpeed, std::sqrt(2.0f * p.maxAcceleration * std::max(left, 0.0f)));
        }
    }
    p.maxSpeed = maxSpeed;
    // An agent that ignores its neighbours looks for none, so it neither
    // steers around them nor is pushed by them.
    p.collisionQueryRange = ignoreOthers ? 0.001f : NeighbourRange();
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 0.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (!ignoreOthers) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = filterSlot;
    p.userData = nullptr;
    return p;
}

float NavMeshAgent::NeighbourRange() const { return std::max(radius_, 0.01f) * kNeighbourRadii; }

// SyncFromTransform compares with this pair, so a write by the simulation that is not recorded
// here would look like a move from outside.
void NavMeshAgent::RecordTransform() {
    writtenPosition_ = transform()->position();
    writtenVersion_ = transform()->version();
}

// True also when there is nothing to adopt, so callers can go on; false only when the agent has
// just been taken off the mesh.
bool NavMeshAgent::SyncFromTransform() {
    if (!updatePosition_ || !Placed()) return true;
    Transform* t = transform();
    if (t->version() == writtenVersion_) return true;
    const Vector3 p = t->position();
    // A new version within 0.0001 units (the root of 1e-8) of the written position is no move.
    // Noting the version spares this comparison next time.
    if ((p - writtenPosition_).sqrMagnitude() <= 1e-8f) {
        writtenVersion_ = t->version();
        return true;
    }
    NavigationSystem* system = System();
    const bool hadPath = hasPath_;
    if (!system->MoveAgent(*this, p)) {
        system->Detach(*this);
        placement_ = Placement::Failed;
        Debug::LogWarning("NavMeshAgent '" + name() + "' was moved off the NavMesh and stops");
        return false;
    }
    // Forced, because the destination is the same as before and Plan could otherwise keep a
    // corridor that belongs to the old place.
    if (hadPath && !Plan(true)) hasPath_ = false;
    return true;
}

void NavMeshAgent::SetAreaMask(int mask) {
    if (mask == areaMask_) return;
    areaMask_ = mask;
    // The corridor may cross areas that are now excluded or miss a way that is now allowed. If no
    // path can be planned under the new mask, the old one is dropped.
    if (hasPath_ && Placed() && !Plan(true)) ResetPath();
}

void NavMeshAgent::SetUpdatePosition(bool value) {
    updatePosition_ = value;
    // From now on the simulation owns the transform again; earlier moves are not adopted.
    if (value) RecordTransform();
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    NavigationSystem* system = isActiveAndEnabled() ? System() : nullptr;
    // Comes before the Placed test, since that test and the path must refer to the current mesh.
    if (system != nullptr) system->EnsureBuilt();
    if (system == nullptr || !Placed()) {
        // Said once, not on every frame that a caller keeps asking.
        if (!reportedUnplaced_) {
            Debug::LogError("\"SetDestination\" can only be called on an active agent that has been placed on a "
                            "NavMesh. ('" + name() + "')");
        }
        reportedUnplaced_ = true;
        return false;
    }
    reportedUnplaced_ = false;
    if (!SyncFromTransform()) return false;
    // Asked again for exactly the point the path was planned for, on the same
    // mesh: the nearest mesh point is the same, so the path stands.
    if (hasPath_ && plannedGeneration_ == system->generation() && plannedMask_ == areaMask_ &&
        target.x == plannedRequest_.x && target.y == plannedRequest_.y && target.z == plannedRequest_.z &&
        system->crowd()->Agent(crowdIndex_)->targetState == DT_CROWDAGENT_TARGET_VALID) {
        requested_ = target;
        return true;
    }
    // Plan reads requested_, so the new target goes in first. On failure the old one returns,
    // because the old path stays and later re-plans must aim at its destination.
    const Vector3 previous = requested_;
    requested_ = target;
    if (Plan(false)) return true;
    requested_ = previous;
    return false;
}

// Finds the mesh point nearest to requested_, searches a polygon path to it from the corridor's
// first polygon and installs that in the crowd agent. Nothing is written until the search has
// succeeded, so a false result leaves the previous path as it was.
bool NavMeshAgent::Plan(bool force) {
    NavigationSystem* system = System();
    if (system == nullptr || !Placed()) return false;
    NavMeshData& data = *system->data();
    dtCrowdAgent* ag = system->crowd()->Agent(crowdIndex_);
    const dtQueryFilter filter = NavMeshData::MakeFilter(areaMask_);

    dtPolyRef endRef = 0;
    Vector3 end;
    if (!data.FindNearest(requested_, kDestinationDistance, filter, endRef, end)) return false;
    // Different requests can land on the same mesh point, such as two heights above one spot of a
    // flat floor. Then only the record of the request is refreshed.
    if (!force && hasPath_ && plannedMask_ == areaMask_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        (end - destination_).sqrMagnitude() < 1e-8f) {
        plannedRequest_ = requested_;
        plannedGeneration_ = system->generation();
        return true;  // same destination: the corridor already leads there
    }

    const dtPolyRef startRef = ag->corridor.getFirstPoly();
    if (startRef == 0) return false;
    std::array<dtPolyRef, kMaxPathPolys> polys{};
    int count = 0;
    float endPos[3];
    navdetail::ToDt(end, endPos);
    const dtStatus status = data.query()->findPath(startRef, endRef, ag->corridor.getPos(), endPos, &filter,
                                                   polys.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return false;
    // The second test also catches a way longer than the 256 polygons that polys can hold.
    const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[static_cast<std::size_t>(count - 1)] != endRef;
    float target[3];
    dtVcopy(target, endPos);
    // A partial path stops short of the goal, so it ends at the point of its last polygon nearest
    // to the goal. destination_ still takes the goal itself.
    if (partial) data.query()->closestPointOnPoly(polys[static_cast<std::size_t>(count - 1)], endPos, target, nullptr);

    // Hand the path to the crowd as if its own planner had found it.
    ag->corridor.setCorridor(target, polys.data(), count);
    ag->boundary.reset();
    ag->partial = partial;
    ag->targetRef = polys[static_cast<std::size_t>(count - 1)];
    dtVcopy(ag->targetPos, target);
    // With no request pending and no replan due, the crowd follows this corridor instead of
    // planning one of its own.
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0.0f;
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;

    hasPath_ = true;
    hasDestination_ = true;
    destination_ = end;
    pathStatus_ = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    plannedMask_ = areaMask_;
    plannedRequest_ = requested_;
    plannedGeneration_ = system->generation();
    ++pathVersion_;
    return true;
}

Vector3 NavMeshAgent::destination() const { return hasDestination_ ? destination_ : nextPosition(); }

// Pulls the corridor tight into corners, the first being the agent's position. verts must hold 3 *
// maxCorners floats. A path with more corners is cut off there and still counts as success, so the
// last vertex need not be the path's end.
int NavMeshAgent::StraightPath(float* verts, int maxCorners) const {
    if (!hasPath_ || !Placed()) return 0;
    NavigationSystem* system = System();
    const dtPathCorridor& corridor = system->crowd()->Agent(crowdIndex_)->corridor;
    if (corridor.getPathCount() == 0) return 0;
    int count = 0;
    const dtStatus status =
        system->data()->query()->findStraightPath(corridor.getPos(), corridor.getTarget(), corridor.getPath(),
                                                  corridor.getPathCount(), verts, nullptr, nullptr, &count,
                                                  maxCorners, 0);
    return dtStatusFailed(status) ? 0 : count;
}

int NavMeshAgent::Corners(std::vector<Vector3>& out) const {
    out.clear();
    std::array<float, kMaxCorners * 3> verts;
    const int count = StraightPath(verts.data(), kMaxCorners);
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out.push_back(navdetail::FromDt(&verts[static_cast<std::size_t>(i) * 3]));
    return count;
}

// Measured once per crowd step and path version, however often CrowdParams and other callers ask.
// remainingStep_ starts at the largest 64-bit value, which forces the first measurement.
float NavMeshAgent::remainingDistance() const {
    if (!hasPath_ || !Placed()) return 0.0f;
    NavigationSystem* system = System();
    const std::uint64_t step = system->stepCount();
    if (remainingStep_ == step && remainingPathVersion_ == pathVersion_) return remaining_;
    const dtPathCorridor& corridor = system->crowd()->Agent(crowdIndex_)->corridor;
    remaining_ = length_.Measure(*system->data()->query(), corridor, system->generation());
    remainingStep_ = step;
    remainingPathVersion_ = pathVersion_;
    return remaining_;
}

NavMeshPath NavMeshAgent::path() const {
    NavMeshPath result;
    std::vector<Vector3> corners;
    if (Corners(corners) > 0) result.Assign(pathStatus_, std::move(corners));
    return result;
}

Vector3 NavMeshAgent::steeringTarget() const {
    if (hasPath_ && Placed()) {
        const dtCrowdAgent* ag = System()->crowd()->Agent(crowdIndex_);
        if (ag->ncorners > 0) return navdetail::FromDt(ag->cornerVerts);
        return navdetail::FromDt(ag->corridor.getTarget());
    }
    return nextPosition();
}

// hasDestination_ stays set, so destination() still returns the last goal.
void NavMeshAgent::ResetPath() {
    if (Placed()) System()->crowd()->ResetTarget(crowdIndex_);
    hasPath_ = false;
    ++pathVersion_;
}

Vector3 NavMeshAgent::velocity() const {
    if (!Placed()) return Vector3::zero();
    return navdetail::FromDt(System()->crowd()->Agent(crowdIndex_)->vel);
}

// The crowd's value changes at once, so velocity() returns it right away; the override is kept for
// the next step.
void NavMeshAgent::SetVelocity(const Vector3& value) {
    if (!Placed()) return;
    navdetail::ToDt(value, System()->crowd()->Agent(crowdIndex_)->vel);
    velocityOverride_ = value;
    hasVelocityOverride_ = true;
}

Vector3 NavMeshAgent::desiredVelocity() const {
    if (!Placed()) return Vector3::zero();
    return navdetail::FromDt(System()->crowd()->Agent(crowdIndex_)->dvel);
}

Vector3 NavMeshAgent::nextPosition() const {
    if (!Placed()) return transform()->position();
    return navdetail::FromDt(System()->crowd()->Agent(crowdIndex_)->npos);
}

// Does not ask for Placed, so an agent whose placement failed can be put on the mesh this way. The
// path and a pending velocity are dropped only once the move has succeeded.
bool NavMeshAgent::Warp(const Vector3& position) {
    NavigationSystem* system = isActiveAndEnabled() ? System() : nullptr;
    if (system == nullptr) return false;
    system->EnsureBuilt();
    if (!system->MoveAgent(*this, position)) return false;
    hasPath_ = false;
    hasVelocityOverride_ = false;
    ++pathVersion_;
    return true;
}

bool NavMeshAgent::isOnNavMesh() const {
    NavigationSystem* system = isActiveAndEnabled() ? System() : nullptr;
    if (system == nullptr) return false;
    system->EnsureBuilt();
    // The crowd drops an agent whose polygon its area mask no longer allows
    // and that has no allowed polygon close by.
    return Placed() && system->crowd()->Agent(crowdIndex_)->state == DT_CROWDAGENT_STATE_WALKING;
}

}  // namespace engine
