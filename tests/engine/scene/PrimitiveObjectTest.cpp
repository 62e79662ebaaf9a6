/*
 * Checks that a primitive object comes with its name, shared mesh, renderer and a fitting
 * collider, and that the renderer's bounds follow its transform.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/PrimitiveObject.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class PrimitiveObjectTest : public TestWorld {};

TEST_F(PrimitiveObjectTest, CreateAddsFilterRendererAndCollider) {
    GameObject* cube = PrimitiveObject::Create(PrimitiveType::Cube);
    EXPECT_EQ(cube->name(), "Cube");
    ASSERT_NE(cube->GetComponent<MeshFilter>(), nullptr);
    EXPECT_EQ(cube->GetComponent<MeshFilter>()->sharedMesh(), Mesh::Primitive(PrimitiveType::Cube));
    ASSERT_NE(cube->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_NE(cube->GetComponent<BoxCollider>(), nullptr);
    // A cylinder gets a capsule collider. The plane is queried through the base type Collider, so
    // a collider of another kind would be noticed as well.
    EXPECT_NE(PrimitiveObject::Create(PrimitiveType::Cylinder)->GetComponent<CapsuleCollider>(), nullptr);
    EXPECT_EQ(PrimitiveObject::Create(PrimitiveType::Plane)->GetComponents<Collider>().size(), 0u);

    cube->transform()->SetPosition(Vector3(2, 0, 0));
    cube->transform()->SetLocalScale(Vector3(2, 1, 1));
    // Bounds are in world space: the unit cube, doubled along x and moved to x = 2, spans 1 to 3
    // there and keeps size 1 in y and z.
    Bounds b = cube->GetComponent<MeshRenderer>()->bounds();
    EXPECT_EQ(b.center(), Vector3(2, 0, 0));
    EXPECT_EQ(b.size(), Vector3(2, 1, 1));
}

}  // namespace
