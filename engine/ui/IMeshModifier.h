#pragma once

namespace engine {

class VertexHelper;

// A component that changes its graphic's mesh after the graphic built it.
// It is called whether or not it is enabled; check IsActive() first.
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& vh) = 0;
};

}  // namespace engine
