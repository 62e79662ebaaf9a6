#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshSource.h"

namespace engine {

// Turns navigation sources into a Detour mesh with Recast: ground and
// obstacles are voxelised, obstacles and area volumes mark the voxels, the
// walkable voxels shrink by the agent radius, then regions, contours and
// polygons follow. Internal to the navigation module.
class NavMeshBuilder {
public:
    struct Shape {
        NavMeshSourceKind kind = NavMeshSourceKind::Walkable;
        Matrix4x4 localToWorld;
        Vector3 center;
        Vector3 size = Vector3::one();
        int area = 0;                                 // area volumes
        const std::vector<Vector3>* vertices = nullptr;  // walkable meshes
        const std::vector<int>* triangles = nullptr;
        std::string name;                             // for messages (NavMeshSource::Describe)
    };

    struct Result {
        std::unique_ptr<NavMeshData> data;  // null when nothing walkable was built
        std::string error;                  // why data is null (empty when there was no ground)
        std::vector<std::string> warnings;  // problems with single sources
    };

    static Result Build(const std::vector<Shape>& shapes, const NavMeshBuildSettings& settings);
};

}  // namespace engine
