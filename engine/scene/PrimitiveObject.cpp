/*
 * Builds a scene object for a built-in shape by adding the mesh, the material and then a collider
 * chosen by type.
 */
#include "engine/scene/PrimitiveObject.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

GameObject* PrimitiveObject::Create(PrimitiveType type) {
    GameObject* go = GameObject::Create(EnumName(type));
    go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(type));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::defaultMaterial());
    switch (type) {
        case PrimitiveType::Cube: go->AddComponent<BoxCollider>(); break;
        case PrimitiveType::Sphere: go->AddComponent<SphereCollider>(); break;
        // The cylinder has no collider of its own kind here and takes the capsule's, with its
        // rounded ends.
        case PrimitiveType::Capsule:
        case PrimitiveType::Cylinder: go->AddComponent<CapsuleCollider>(); break;
        // Other shapes are left without a collider.
        default: break;
    }
    return go;
}

}  // namespace engine
