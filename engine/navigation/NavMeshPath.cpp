/*
 * Holds a path's corners and status together, and sums the distances between neighbouring corners
 * for its length.
 */
#include "engine/navigation/NavMeshPath.h"

#include <utility>

namespace engine {

void NavMeshPath::ClearCorners() {
    corners_.clear();
    status_ = NavMeshPathStatus::PathInvalid;
}

float NavMeshPath::length() const {
    float total = 0.0f;
    // Starting at 1 gives 0 for a path with no corner or just one.
    for (std::size_t i = 1; i < corners_.size(); ++i) total += Vector3::Distance(corners_[i - 1], corners_[i]);
    return total;
}

void NavMeshPath::Assign(NavMeshPathStatus status, std::vector<Vector3> corners) {
    status_ = status;
    corners_ = std::move(corners);
}

}  // namespace engine
