/*
 * Passes the filter's one field, its mesh, to a FieldVisitor under the key "mesh".
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Mesh.h"

namespace engine {

void MeshFilter::VisitOwnFields(FieldVisitor& v) {
    Field(v, "mesh", mesh_);
}

}  // namespace engine

ENGINE_COMPONENT(engine::MeshFilter)
