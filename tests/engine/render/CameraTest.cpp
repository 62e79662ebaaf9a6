/*
 * Checks the camera's conversions between world, viewport and screen points, its rays, its pixel
 * size and the choice of the main camera. Conversions are tested by going there and back, and
 * frustum corners worked out by hand catch an error that would cancel itself in a round trip. The
 * fixture sets the screen to 450 by 800, on which the expected pixel numbers depend, and resets it
 * afterwards because the screen is shared static state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol) {
    // The tolerance applies to each component separately, not to the distance.
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << a.ToString() << " vs " << b.ToString();
}

class CameraTest : public TestWorld {
protected:
    CameraTest() { Screen::SetSize(450, 800); }
    ~CameraTest() override { Screen::Reset(); }

    Camera* MakeCamera(const char* name = "Camera") { return Make(name)->AddComponent<Camera>(); }
};

struct CameraSetup {
    const char* name;
    bool orthographic;
    Rect rect;
    Vector3 position;
    Vector3 euler;
};

const CameraSetup kSetups[] = {
    {"perspective", false, Rect(0, 0, 1, 1), Vector3(0, 0, -10), Vector3(0, 0, 0)},
    {"perspective, turned", false, Rect(0, 0, 1, 1), Vector3(3, 8, -6), Vector3(35, -20, 5)},
    {"perspective, half viewport", false, Rect(0.5f, 0.25f, 0.5f, 0.5f), Vector3(1, 2, 3), Vector3(10, 100, 0)},
    {"orthographic, turned", true, Rect(0, 0, 1, 1), Vector3(0, 10, 0), Vector3(90, 0, 0)},
};

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    for (const CameraSetup& s : kSetups) {
        SCOPED_TRACE(s.name);
        Camera* cam = MakeCamera();
        cam->SetOrthographic(s.orthographic);
        cam->SetRect(s.rect);
        cam->transform()->SetPosition(s.position);
        cam->transform()->SetEulerAngles(s.euler);
        // With the half viewport the camera covers pixels from (225, 200) up, so a point such as
        // (10, 20) lies outside it and must still convert both ways.
        for (Vector3 screen : {Vector3(10, 20, 5), Vector3(225, 400, 12.5f), Vector3(440, 790, 1), Vector3(300, 100, 50)}) {
            Vector3 world = cam->ScreenToWorldPoint(screen);
            // z is the distance along the camera's forward.
            EXPECT_NEAR(Vector3::Dot(world - s.position, cam->transform()->forward()), screen.z, 1e-3f);
            EXPECT_TRUE(Near(cam->WorldToScreenPoint(world), screen, 2e-2f));
        }
        Vector3 p(1.5f, -0.5f, 4.0f);
        Vector3 vp = cam->WorldToViewportPoint(p);
        EXPECT_TRUE(Near(cam->ViewportToWorldPoint(vp), p, 1e-3f));
        EXPECT_TRUE(Near(cam->ScreenToViewportPoint(cam->WorldToScreenPoint(p)), vp, 1e-4f));
        // Removed at once, so the next setup starts without this camera.
        Object::DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraTest, ViewportCornersLieOnTheFrustumEdges) {
    Camera* cam = MakeCamera();
    cam->transform()->SetPosition(Vector3(0, 0, 0));
    const float d = 10.0f;
    // Half of a 60 degree vertical field of view: 10 * tan(30) = 5.77. The width follows from the
    // aspect, 5.77 * 0.5625 = 3.25.
    const float halfHeight = d * std::tan(30.0f * 3.14159265f / 180.0f);
    const float halfWidth = halfHeight * 450.0f / 800.0f;
    EXPECT_NEAR(cam->aspect(), 450.0f / 800.0f, 1e-6f);
    struct Corner {
        Vector3 viewport;
        Vector3 world;
    };
    for (const Corner& c : {Corner{{0, 0, d}, {-halfWidth, -halfHeight, d}}, Corner{{1, 0, d}, {halfWidth, -halfHeight, d}},
                            Corner{{1, 1, d}, {halfWidth, halfHeight, d}}, Corner{{0, 1, d}, {-halfWidth, halfHeight, d}},
                            Corner{{0.5f, 0.5f, d}, {0, 0, d}}}) {
        EXPECT_TRUE(Near(cam->ViewportToWorldPoint(c.viewport), c.world, 1e-3f));
    }
    // Screen pixels: origin bottom-left, y up.
    EXPECT_TRUE(Near(cam->WorldToScreenPoint(Vector3(-halfWidth, halfHeight, d)), Vector3(0, 800, d), 1e-2f));
}

TEST_F(CameraTest, RayThroughTheScreenCentreHitsTheLookAtPoint) {
    Camera* cam = MakeCamera();
    cam->transform()->SetPosition(Vector3(4, 6, -8));
    Vector3 target(1, 0.5f, 2);
    cam->transform()->LookAt(target);
    Ray ray = cam->ScreenPointToRay(Vector3(225, 400, 0));
    float distance = Vector3::Distance(ray.origin(), target);
    EXPECT_TRUE(Near(ray.GetPoint(distance), target, 1e-3f));
    // The ray starts on the near plane, not at the camera. Its distance equals nearClipPlane
    // because this is the centre ray; one through a corner would start farther away.
    EXPECT_NEAR(Vector3::Distance(ray.origin(), cam->transform()->position()), cam->nearClipPlane(), 1e-3f);

    cam->SetOrthographic(true);
    Ray ortho = cam->ScreenPointToRay(Vector3(0, 0, 0));
    // Orthographic rays are parallel, so even the corner pixel looks straight along forward.
    EXPECT_TRUE(Near(ortho.direction(), cam->transform()->forward(), 1e-5f));
}

TEST_F(CameraTest, PixelSizeFollowsTheTargetTexture) {
    Camera* cam = MakeCamera();
    cam->SetRect(Rect(0, 0, 0.5f, 1.0f));
    EXPECT_EQ(cam->pixelWidth(), 225);
    EXPECT_EQ(cam->pixelHeight(), 800);
    cam->SetTargetTexture(RenderTexture::Create(64, 32));
    // Half of the texture's 64 pixels; the screen's 450 no longer counts once a target is set.
    EXPECT_EQ(cam->pixelWidth(), 32);
    EXPECT_EQ(cam->pixelHeight(), 32);
    EXPECT_NEAR(cam->aspect(), 1.0f, 1e-6f);
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera("A");
    Camera* b = MakeCamera("B");
    EXPECT_EQ(Camera::main(), a);
    b->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), a);
    a->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    b->SetEnabled(true);
    EXPECT_EQ(Camera::main(), b);
    // A is still inactive, so B is the one camera counted.
    EXPECT_EQ(Camera::allCamerasCount(), 1);
    Object::Destroy(b->gameObject());
    // Destroy is deferred, so the Tick is needed before the camera is gone.
    Tick();
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
