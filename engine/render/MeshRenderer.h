#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class Mesh;
class MeshFilter;

// Draws the mesh of the MeshFilter on the same object with its materials.
class MeshRenderer : public Renderer {
    ENGINE_CLASS(MeshRenderer, Renderer)
public:
    // The mesh to draw, or nullptr when the object has no filter or mesh.
    const Mesh* mesh() const;
    Bounds bounds() const override;
};

}  // namespace engine
