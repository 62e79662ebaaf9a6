/*
 * Turns the states' orders into agent destinations and reports whether the bot is moving. A
 * followed transform and a fixed point exclude each other, with the latest order winning.
 */
#include "Scripts/FakePlayer/FakePlayerMover.h"

#include "engine/math/Mathf.h"

using namespace engine;

FakePlayerMover::FakePlayerMover(Transform* tf, Animator* animator, NavMeshAgent* agent)
    : CharacterMover(tf, animator), _agent(agent) {}

void FakePlayerMover::_Update() {
    NavMeshAgent* agent = _agent.get();
    if (agent == nullptr) return;
    // Sent again on every update so that the agent keeps up with a target that moves.
    if (_agentTarget) agent->SetDestination(_agentTarget->position());
    _isMoving = agent->remainingDistance() > 0.1f;
    ShowMoving();
}

void FakePlayerMover::SetAgentTarget(Transform* agentTarget) {
    _agentTarget = agentTarget;
    if (agentTarget != nullptr && _agent) _agent->SetDestination(agentTarget->position());
}

void FakePlayerMover::SetAgentDest(const Vector3& dest) {
    // Must be cleared, or the next _Update would replace the fixed point with the old target's
    // position.
    _agentTarget = nullptr;
    if (_agent) _agent->SetDestination(dest);
}

void FakePlayerMover::Stop() {
    _agentTarget = nullptr;
    _isMoving = false;
    if (NavMeshAgent* agent = _agent.get()) {
        agent->ResetPath();
        agent->SetVelocity(Vector3::zero());
    }
}

float FakePlayerMover::RemainingDistance() const {
    return _agent ? _agent->remainingDistance() : Mathf::Infinity;
}
