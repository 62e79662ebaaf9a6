#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshClamp.h"
#include "support/TestWorld.h"
#include "tests/engine/navigation/NavTown.h"

using namespace engine;

namespace {

// Moves its object by a fixed step every frame, as a hand-steered figure.
class Pusher : public Behaviour {
public:
    Vector3 step;
    void Update() override { transform()->SetPosition(transform()->position() + step); }
};

// 40 x 40 ground with a house at the origin (walls from x -4 to 4, z -4 to 4, door facing -z).
class NavMeshClampTest : public testing_support::TestWorld {
protected:
    NavMeshClampTest() {
        NavMesh::SetAreaName(3, "building");
        navtown::MakeGround(40.0f, 40.0f);
        navtown::MakeHouse(navtown::House{});
    }
    ~NavMeshClampTest() override { NavMesh::ResetAreas(); }

    GameObject* Figure(const Vector3& at, const Vector3& step) {
        GameObject* go = Make("Figure");
        go->transform()->SetPosition(at);
        go->AddComponent<Pusher>()->step = step;
        go->AddComponent<NavMeshClamp>()->SetAreaMask(NavMesh::AllAreas & ~(1 << 3));
        return go;
    }
};

TEST_F(NavMeshClampTest, OpenGroundMovesFreelyWallsAndTheMapEdgeStopAMoveThatSlidesAlong) {
    struct Case {
        const char* what;
        Vector3 start, step;
        int frames;
        // Expected: x and z within the range (min, max).
        float minX, maxX, minZ, maxZ;
    };
    const Case cases[] = {
        {"open ground", {-15, 0, -15}, {0.1f, 0, 0}, 50, -10.1f, -9.9f, -15.1f, -14.9f},
        {"into the west wall", {-8, 0, 0}, {0.1f, 0, 0}, 60, -6.0f, -4.1f, -0.1f, 0.1f},
        {"slides along the wall", {-8, 0, 0}, {0.1f, 0, 0.05f}, 60, -6.0f, -4.1f, 2.0f, 4.0f},
        {"off the map", {15, 0, 15}, {0.2f, 0, 0}, 60, 18.0f, 20.05f, 14.9f, 15.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* go = Figure(c.start, c.step);
        Tick(c.frames);
        const Vector3 p = go->transform()->position();
        EXPECT_GE(p.x, c.minX);
        EXPECT_LE(p.x, c.maxX);
        EXPECT_GE(p.z, c.minZ);
        EXPECT_LE(p.z, c.maxZ);
        Object::Destroy(go);
        Tick();
    }
}

}  // namespace
