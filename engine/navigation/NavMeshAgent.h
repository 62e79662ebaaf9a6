#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshCorridorLength.h"
#include "engine/navigation/NavMeshPath.h"

struct dtCrowdAgentParams;

namespace engine {

class NavigationSystem;

// Moves its object over the navigation mesh toward a destination, steering
// around other agents (on the engine's Detour crowd, after Update and
// routines each frame). The object's position follows the mesh surface and
// it turns toward where it goes.
//
// Enabling places the agent on the mesh point nearest to its object (within
// 5 units); farther away it logs a warning and stays inert until it is
// enabled again, warped or the mesh is rebuilt. Disabling takes it off the
// mesh and drops its path; the object stays where it is.
//
// A destination's path is computed before SetDestination returns, so
// pathPending is always false and remainingDistance is right at once. The
// path is kept after arrival (hasPath stays true, remainingDistance falls to
// about 0). With no path (never set, after ResetPath or Warp, or after
// disabling) remainingDistance is 0.
//
// Avoidance: an agent ignores the agents whose avoidancePriority number is
// higher (less important) than its own while all agents near it are such;
// otherwise it avoids all of them. Agents of equal priority avoid each other.
//
// Moving the object's transform while the agent runs moves the agent there
// (kept on the mesh; its path is re-planned from there).
class NavMeshAgent : public Behaviour {
    ENGINE_CLASS(NavMeshAgent, Behaviour)
public:
    static constexpr float kPlacementDistance = 5.0f;
    static constexpr float kDestinationDistance = 10.0f;

    NavMeshAgent() = default;
    ~NavMeshAgent() override;

    void VisitOwnFields(FieldVisitor& v);
    void OnEnable() override;
    void OnDisable() override;

    // Steering.
    float speed() const { return speed_; }
    void SetSpeed(float value) { speed_ = value; }
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float value) { acceleration_ = value; }
    // Degrees per second.
    float angularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float value) { angularSpeed_ = value; }
    float radius() const { return radius_; }
    void SetRadius(float value) { radius_ = value; }
    float height() const { return height_; }
    void SetHeight(float value) { height_ = value; }
    // The agent stops when the remaining distance is at most this.
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float value) { stoppingDistance_ = value; }
    // Lower is more important (0 most, 99 least by convention; default 50).
    int avoidancePriority() const { return avoidancePriority_; }
    void SetAvoidancePriority(int value) { avoidancePriority_ = value; }
    // Areas the agent may walk on; changing it re-plans the current path.
    int areaMask() const { return areaMask_; }
    void SetAreaMask(int mask);
    // Brakes with the acceleration so as to stop at the end of the path (or
    // where the stopping distance begins). Off, the agent runs at full speed
    // until the last two radii, where the crowd always slows down.
    bool autoBraking() const { return autoBraking_; }
    void SetAutoBraking(bool value) { autoBraking_ = value; }
    // Whether the simulation writes the transform's position / rotation.
    bool updatePosition() const { return updatePosition_; }
    void SetUpdatePosition(bool value);
    bool updateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool value) { updateRotation_ = value; }

    // Path.
    // Plans a path to the mesh point nearest to target (within 10 units) and
    // follows it; false (path unchanged) when there is no such point or the
    // agent is not on the mesh (that case is logged as an error, once until a
    // call succeeds again).
    bool SetDestination(const Vector3& target);
    // The corrected destination on the mesh, or the agent's position when no
    // destination was set.
    Vector3 destination() const;
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }
    NavMeshPathStatus pathStatus() const { return hasPath_ ? pathStatus_ : NavMeshPathStatus::PathInvalid; }
    // Distance along the path's corners from the agent to its end; 0 without a path.
    float remainingDistance() const;
    // The current path's corners from the agent's position.
    NavMeshPath path() const;
    // The corner the agent heads for (its position without a path).
    Vector3 steeringTarget() const;
    // A stopped agent keeps its path but brakes to a halt.
    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool value) { isStopped_ = value; }
    void ResetPath();

    // Motion.
    Vector3 velocity() const;
    // Replaces the agent's velocity; the next step moves it by this velocity
    // (along the mesh) and steering continues from it.
    void SetVelocity(const Vector3& value);
    Vector3 desiredVelocity() const;
    // The simulated position (the transform's when updatePosition is on).
    Vector3 nextPosition() const;
    // Moves the agent to the mesh point nearest to position (within 5 units)
    // and drops its path; false (agent unchanged) when there is none.
    bool Warp(const Vector3& position);
    bool isOnNavMesh() const;

private:
    friend class NavigationSystem;

    enum class Placement { Detached, Pending, Placed, Failed };

    NavigationSystem* System() const;
    bool Placed() const;
    dtCrowdAgentParams CrowdParams(unsigned char filterSlot, bool ignoreOthers) const;
    // How far the agent looks for other agents (and walls) to steer around.
    static constexpr float kNeighbourRadii = 12.0f;
    float NeighbourRange() const;
    // Plans from the agent's position to requested_; false when impossible.
    bool Plan(bool force);
    // Adopts a transform position set from outside; false when it lies off the mesh.
    bool SyncFromTransform();
    // The path's corners from the agent's position into verts (x, y, z each); their count.
    int StraightPath(float* verts, int maxCorners) const;
    int Corners(std::vector<Vector3>& out) const;
    void RecordTransform();

    // Scene fields.
    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float stoppingDistance_ = 0.0f;
    int avoidancePriority_ = 50;
    int areaMask_ = NavMesh::AllAreas;
    bool autoBraking_ = true;

    // Run-time state.
    bool updatePosition_ = true;
    bool updateRotation_ = true;
    bool isStopped_ = false;
    Placement placement_ = Placement::Detached;
    int crowdIndex_ = -1;
    bool hasPath_ = false;
    bool hasDestination_ = false;
    NavMeshPathStatus pathStatus_ = NavMeshPathStatus::PathInvalid;
    Vector3 requested_;    // destination as asked
    Vector3 destination_;  // destination on the mesh
    int plannedMask_ = 0;
    Vector3 plannedRequest_;     // requested_ when the current path was planned
    int plannedGeneration_ = -1;  // the mesh it was planned on
    bool hasVelocityOverride_ = false;
    bool reportedUnplaced_ = false;  // SetDestination said once that the agent is not on a mesh
    Vector3 velocityOverride_;
    Vector3 writtenPosition_;
    std::uint64_t writtenVersion_ = 0;
    std::uint64_t pathVersion_ = 0;
    bool coasting_ = false;    // moved on without steering this frame
    float unsteered_ = 0.0f;   // seconds since the crowd last steered it
    mutable std::uint64_t remainingStep_ = ~std::uint64_t{0};
    mutable std::uint64_t remainingPathVersion_ = 0;
    mutable float remaining_ = 0.0f;
    mutable NavMeshCorridorLength length_;
};

}  // namespace engine
