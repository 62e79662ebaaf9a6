/*
 * Looks the mesh up through the MeshFilter on every call and caches nothing, so a mesh swapped on
 * the filter counts at once.
 */
#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderMath.h"

namespace engine {

const Mesh* MeshRenderer::mesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    // Without a mesh the box has no size and sits at the object's position.
    if (m == nullptr) return Bounds(transform()->position(), Vector3::zero());
    return RenderMath::TransformBounds(m->bounds(), transform()->localToWorldMatrix());
}

}  // namespace engine

ENGINE_COMPONENT(engine::MeshRenderer)
