#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

enum class NavMeshPathStatus {
    PathComplete = 0,  // reaches the target
    PathPartial = 1,   // ends at the reachable point nearest to the target
    PathInvalid = 2,   // no path
};

// A path over the navigation mesh as its corner points, start and end included.
class NavMeshPath {
public:
    NavMeshPath() = default;

    NavMeshPathStatus status() const { return status_; }
    const std::vector<Vector3>& corners() const { return corners_; }
    // Empties the corner list; the path reads as invalid afterwards.
    void ClearCorners();
    // Total length along the corners.
    float length() const;

private:
    friend class NavMesh;
    friend class NavMeshAgent;

    void Assign(NavMeshPathStatus status, std::vector<Vector3> corners);

    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
    std::vector<Vector3> corners_;
};

}  // namespace engine
