/*
 * Resolves a point to a place on the navigation mesh by trying queries in order of preference;
 * both fill the same hit record, which is read only after its query succeeds.
 */
#include "ostrel/NavMeshHelper.h"

#include "engine/core/TypeRegistry.h"
#include "engine/navigation/NavMesh.h"

namespace Ostrel::Common {

engine::Vector3 NavMeshHelper::Calc_AvailableMovePoint(const engine::Vector3& point, bool useFindClosest) {
    engine::NavMeshHit hit;
    if (engine::NavMesh::SamplePosition(point, hit, MOVEABLE_CHECK_HEIGHT, engine::NavMesh::AllAreas)) {
        return hit.position;
    }
    if (useFindClosest && engine::NavMesh::FindClosestEdge(point, hit, engine::NavMesh::AllAreas)) {
        return hit.position;
    }
    return engine::Vector3::zero();
}

}  // namespace Ostrel::Common

ENGINE_COMPONENT(Ostrel::Common::NavMeshHelper)
