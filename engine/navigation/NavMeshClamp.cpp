/*
 * Casts a ray on the mesh from the last kept position to the current one, both at the object's
 * present height, and changes the position only when that ray hits an edge.
 */
#include "engine/navigation/NavMeshClamp.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/navigation/NavMeshHit.h"

ENGINE_COMPONENT(engine::NavMeshClamp)

namespace engine {

void NavMeshClamp::VisitOwnFields(FieldVisitor& v) {
    Field(v, "areaMask", areaMask_);
}

// A move made while disabled must not be clamped, so the next update samples the mesh afresh.
void NavMeshClamp::OnEnable() { hasLast_ = false; }

void NavMeshClamp::LateUpdate() {
    Transform* t = transform();
    const Vector3 now = t->position();
    if (!NavMesh::IsAvailable()) return;
    if (!hasLast_) {
        NavMeshHit start;
        if (!NavMesh::SamplePosition(now, start, 2.0f, areaMask_)) return;
        hasLast_ = true;
        last_ = Vector3(start.position.x, now.y, start.position.z);
        return;
    }
    const Vector3 from(last_.x, now.y, last_.z);
    // Returning without touching last_ lets slow movement add up until it passes 0.00001 units.
    if ((now - from).sqrMagnitude() < 1e-10f) return;
    NavMeshHit hit;
    Vector3 result = now;
    if (NavMesh::Raycast(from, now, hit, areaMask_)) {
        // Stop a hair inside the edge, then slide along it with what is left of the move.
        const Vector3 normal = Vector3(hit.normal.x, 0.0f, hit.normal.z).normalized();
        const Vector3 stop = Vector3(hit.position.x, now.y, hit.position.z) + normal * 0.01f;
        const Vector3 rest = now - stop;
        const Vector3 slide = rest - normal * Vector3::Dot(rest, normal);
        result = stop;
        NavMeshHit again;
        // In a corner the slide would cross a second edge, so the object stays at the stop point.
        if (!NavMesh::Raycast(stop, stop + slide, again, areaMask_)) result = stop + slide;
        result.y = now.y;
        t->SetPosition(result);
    }
    last_ = result;
}

}  // namespace engine
