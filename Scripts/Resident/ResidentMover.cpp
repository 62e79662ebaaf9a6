/*
 * Steers the agent by sending it the target's current position on each update, so a moving target
 * is followed, and derives the moving flag from the distance left.
 */
#include "Scripts/Resident/ResidentMover.h"

using namespace engine;

ResidentMover::ResidentMover(Transform* tf, Animator* animator, NavMeshAgent* agent)
    : CharacterMover(tf, animator), _agent(agent) {}

void ResidentMover::_Update() {
    NavMeshAgent* agent = _agent.get();
    if (agent == nullptr || !agent->isActiveAndEnabled()) {
        _isMoving = false;
        return;
    }
    if (_agentTarget) agent->SetDestination(_agentTarget->position());
    _isMoving = agent->remainingDistance() > 0.1f;
    ShowMoving();
}

// The target is cleared along with the path, or the next _Update would set the destination again.
void ResidentMover::Stop() {
    _agentTarget = Ref<Transform>();
    _isMoving = false;
    NavMeshAgent* agent = _agent.get();
    if (agent != nullptr && agent->isActiveAndEnabled()) {
        agent->ResetPath();
        agent->SetVelocity(Vector3::zero());
    }
}

bool ResidentMover::IsWithin(float squaredBound) const {
    if (!_agentTarget || !_tf) return false;
    return (_agentTarget->position() - _tf->position()).sqrMagnitude() < squaredBound;
}
