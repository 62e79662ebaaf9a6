#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EnumInfo.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class NavMeshSourceKind {
    Walkable = 0,      // a box whose top face is ground
    Obstacle = 1,      // a box that blocks and carves the mesh (walls)
    AreaVolume = 2,    // a box that marks the walkable surface inside it with an area
    WalkableMesh = 3,  // triangles (local space); faces turned upward within the slope limit are ground
};

}  // namespace engine

ENGINE_ENUM(engine::NavMeshSourceKind, {0, "Walkable"}, {1, "Obstacle"}, {2, "AreaVolume"}, {3, "WalkableMesh"});

namespace engine {

// Input of the navigation-mesh build. The box (center and size) is in the
// object's local space and follows its world pose and scale. Every enabled
// source is used; enabling, disabling, moving or editing one makes the mesh
// rebuild before it is next used.
class NavMeshSource : public Behaviour {
    ENGINE_CLASS(NavMeshSource, Behaviour)
public:
    NavMeshSource() = default;

    void VisitOwnFields(FieldVisitor& v);
    void OnEnable() override;
    void OnDisable() override;

    NavMeshSourceKind kind() const { return kind_; }
    void SetKind(NavMeshSourceKind kind);
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& size);
    // Area name of an area volume ("Walkable", "Not Walkable", "Jump" or a project area).
    const std::string& area() const { return area_; }
    void SetArea(std::string area);
    // Triangles of a WalkableMesh source: local vertices and index triples.
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);

    // The area index of an area volume; an unknown name is registered as a
    // new project area. -1 when the area table is full.
    int ResolveArea() const;

    // For messages: "assets/scenes/stage1.json: NavMeshSource 'Ground'" (the
    // scene's file is left out for objects made at run time).
    std::string Describe() const;

private:
    friend class NavigationSystem;

    void Changed();

    NavMeshSourceKind kind_ = NavMeshSourceKind::Walkable;
    Vector3 center_ = Vector3::zero();
    Vector3 size_ = Vector3::one();
    std::string area_ = "Walkable";
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    bool registered_ = false;
};

}  // namespace engine
