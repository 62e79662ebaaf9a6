#pragma once

#include "Scripts/CharacterMover.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshAgent.h"

// Sends a bot's navigation agent after a transform or to a fixed point.
class FakePlayerMover : public CharacterMover {
public:
    FakePlayerMover(engine::Transform* tf, engine::Animator* animator, engine::NavMeshAgent* agent);

    void _Init() override {}
    void _Release() override {}
    void _Update() override;

    void SetAgentTarget(engine::Transform* agentTarget);
    void SetAgentDest(const engine::Vector3& dest);
    void Stop();

    engine::Transform* AgentTarget() const { return _agentTarget.get(); }
    // Remaining distance of the agent; infinity without one.
    float RemainingDistance() const;

private:
    engine::Ref<engine::Transform> _agentTarget;
    engine::Ref<engine::NavMeshAgent> _agent;
};
