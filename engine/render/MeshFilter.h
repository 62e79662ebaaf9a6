#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {

class Mesh;

// Holds the mesh a MeshRenderer on the same object draws. mesh() and
// sharedMesh() are the same mesh here: edit a copy to change one object only.
class MeshFilter : public Component {
    ENGINE_CLASS(MeshFilter, Component)
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    void VisitOwnFields(FieldVisitor& v);

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
