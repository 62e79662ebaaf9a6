#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

// Keeps an object that is moved by hand (not by an agent) on the navigation
// mesh, as a character controller keeps a figure out of walls: after the
// frame's updates, a move that crossed the edge of the mesh (areas in
// areaMask) stops at the edge and slides along it.
class NavMeshClamp : public Behaviour {
    ENGINE_CLASS(NavMeshClamp, Behaviour)
public:
    int areaMask() const { return areaMask_; }
    void SetAreaMask(int mask) { areaMask_ = mask; }

    void VisitOwnFields(FieldVisitor& v);
    void OnEnable() override;
    void LateUpdate() override;

private:
    int areaMask_ = NavMesh::AllAreas;
    bool hasLast_ = false;
    Vector3 last_;
};

}  // namespace engine
