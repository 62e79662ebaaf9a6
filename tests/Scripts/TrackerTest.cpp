/*
 * Checks the camera rig that circles a target: how its angles wrap, where it stands and looks, how
 * it lags behind, and how its static accessor follows the live instance. The fixture gives each
 * test a target at (2, 0, 3) and a rig already pointed at it; pose changes show after a tick.
 */
#include <gtest/gtest.h>

#include "Scripts/Tracker.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class TrackerTest : public TestWorld {
protected:
    Tracker* rig = nullptr;
    Transform* target = nullptr;

    void SetUp() override {
        target = Make("Player")->transform();
        target->SetPosition(Vector3(2, 0, 3));
        rig = Make("Rig")->AddComponent<Tracker>();
        rig->ChangeTarget(target);
    }
};

TEST_F(TrackerTest, SettersWrapAndClamp) {
    struct Row {
        float in, azimuth, elevation;
    };
    // One input goes to both setters. Azimuth wraps at 360 and elevation at 90, so -10 becomes 350
    // and 80, and 90 becomes 90 and 0.
    const Row rows[] = {{370, 10, 10}, {-10, 350, 80}, {360, 0, 0}, {90, 90, 0}, {100, 100, 10}, {0, 0, 0}};
    for (const Row& r : rows) {
        rig->SetAzimuth(r.in);
        rig->SetElevation(r.in);
        EXPECT_NEAR(rig->Azimuth(), r.azimuth, 1e-4f) << r.in;
        EXPECT_NEAR(rig->Elevation(), r.elevation, 1e-4f) << r.in;
    }
    rig->SetRadius(-4);
    EXPECT_EQ(rig->Radius(), 0.0f);
}

TEST_F(TrackerTest, DefaultPoseLooksAtTheTargetFromBehind) {
    Tick();
    Vector3 offset = rig->transform()->position() - target->position();
    // The numbers fit a radius of 15 at 30 degrees: 15 * sin 30 = 7.5 up and 15 * cos 30 =
    // 12.990381 along the ground.
    EXPECT_NEAR(offset.y, 7.5f, 1e-4f);
    EXPECT_NEAR(Vector2(offset.x, offset.z).magnitude(), 12.990381f, 1e-4f);
    EXPECT_NEAR(offset.z, -12.990381f, 1e-4f) << "azimuth 0 is on the -z side";
    Vector3 toTarget = (target->position() - rig->transform()->position()).normalized();
    EXPECT_GT(Vector3::Dot(rig->transform()->forward(), toTarget), 0.99999f);

    rig->SetAzimuth(90);
    Tick();
    offset = rig->transform()->position() - target->position();
    EXPECT_NEAR(offset.x, 12.990381f, 1e-4f) << "azimuth 90 is on the +x side";
    toTarget = (target->position() - rig->transform()->position()).normalized();
    EXPECT_GT(Vector3::Dot(rig->transform()->forward(), toTarget), 0.99999f);
}

TEST_F(TrackerTest, LaggingMoveAndMissingTarget) {
    rig->SetImm(false);
    Tick();
    // Starts at the origin and moves 3.5 units/s toward the camera point.
    EXPECT_NEAR(rig->transform()->position().magnitude(), 3.5f * 0.02f, 1e-4f);
    rig->ChangeTarget(nullptr);
    Vector3 kept = rig->transform()->position();
    // Without a target the rig has to hold its place for several frames, not return to the origin.
    Tick(5);
    EXPECT_EQ(rig->transform()->position(), kept);
}

TEST_F(TrackerTest, StaticInstanceFollowsTheLiveTracker) {
    rig->SetAzimuth(45);
    EXPECT_FLOAT_EQ(Tracker::CamAzimuth(), 45.0f);
    Object::Destroy(rig->gameObject());
    // Destroy takes effect with the frame, so a tick is needed before the accessor falls back to
    // 0.
    Tick();
    EXPECT_EQ(Tracker::CamAzimuth(), 0.0f);
}

}  // namespace
