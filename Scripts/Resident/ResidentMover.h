#pragma once

#include "Scripts/CharacterMover.h"
#include "engine/core/Ref.h"
#include "engine/navigation/NavMeshAgent.h"

// Sends a resident's navigation agent after a target transform every frame.
class ResidentMover : public CharacterMover {
public:
    ResidentMover(engine::Transform* tf, engine::Animator* animator, engine::NavMeshAgent* agent);

    void _Init() override {}
    void _Release() override {}
    void _Update() override;

    void SetAgentTarget(engine::Transform* agentTarget) { _agentTarget = engine::Ref<engine::Transform>(agentTarget); }
    void Stop();

    // Squared distance to the target below 1 (resp. 2.25); false without a target.
    bool IsArrived1() const { return IsWithin(1.0f); }
    bool IsArrive225() const { return IsWithin(2.25f); }

    engine::Ref<engine::Transform> _agentTarget;

private:
    bool IsWithin(float squaredBound) const;

    engine::Ref<engine::NavMeshAgent> _agent;
};
