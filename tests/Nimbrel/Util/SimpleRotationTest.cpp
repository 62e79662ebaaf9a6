/*
 * Spins objects with SimpleRotation and compares their local rotation after whole seconds; a frame
 * lasts 0.25 s, so four ticks are one second. Speeds are in degrees per second and count only for
 * enabled axes. The component decides on its first frame whether it turns at all, so axes and
 * speeds must be set before the first Tick, while a running rotation accepts new speeds.
 */
#include <gtest/gtest.h>

#include "Nimbrel/Util/SimpleRotation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "support/TestWorld.h"

using namespace engine;
using Velmora::Util::SimpleRotation;

namespace {

class SimpleRotationTest : public testing_support::TestWorld {
protected:
    SimpleRotationTest() : TestWorld(0.25) {}

    SimpleRotation* MakeRotation(Vector3 startAngles) {
        GameObject* go = Make("Spinner");
        go->transform()->SetLocalEulerAngles(startAngles);
        return go->AddComponent<SimpleRotation>();
    }
};

TEST_F(SimpleRotationTest, TurnsOnlyTheEnabledAxesAtTheirSpeeds) {
    SimpleRotation* r = MakeRotation({10, 0, 20});
    r->SetEnableY(true);
    r->SetSpeedY(90.0f);
    r->SetSpeedX(500.0f);  // not enabled
    Tick(4);
    // One second at 90 degrees turns y from 0 to 90. The speed of 500 on x has no effect, because
    // that axis is off.
    EXPECT_EQ(r->transform()->localRotation(), Quaternion::Euler(10, 90, 20));
    Tick(4);
    EXPECT_EQ(r->transform()->localRotation(), Quaternion::Euler(10, 180, 20));
}

TEST_F(SimpleRotationTest, DecidesOnItsFirstFrameWhetherItEverTurns) {
    struct Case {
        const char* name;
        bool x, y, z;
        Vector3 speeds;
    };
    const Case table[] = {
        {"all speeds 0", true, true, true, {0, 0, 0}},
        {"no axis enabled", false, false, false, {30, 40, 50}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        SimpleRotation* r = MakeRotation({0, 45, 0});
        r->SetEnableX(c.x);
        r->SetEnableY(c.y);
        r->SetEnableZ(c.z);
        r->SetSpeedX(c.speeds.x);
        r->SetSpeedY(c.speeds.y);
        r->SetSpeedZ(c.speeds.z);
        Tick();
        // Set afterwards, it is too late.
        r->SetEnableY(true);
        r->SetSpeedY(90.0f);
        // At 90 degrees per second these two seconds would turn y from 45 to 225 if the late
        // settings counted.
        Tick(8);
        EXPECT_EQ(r->transform()->localRotation(), Quaternion::Euler(0, 45, 0));
    }
}

TEST_F(SimpleRotationTest, ARunningRotationTakesNewSpeedsAndStopsWhileDisabled) {
    SimpleRotation* r = MakeRotation({0, 0, 0});
    r->SetEnableZ(true);
    r->SetSpeedZ(40.0f);
    Tick(4);  // 40 degrees
    r->SetSpeedZ(-20.0f);
    Tick(4);  // 20 degrees
    r->SetEnabled(false);
    // A second that must not count: at -20 degrees it would bring the angle from 20 to 0.
    Tick(4);
    EXPECT_EQ(r->transform()->localRotation(), Quaternion::Euler(0, 0, 20));
    r->SetEnabled(true);
    Tick(4);
    // Turning resumes at the last speed, 20 - 20 = 0. Making up for the disabled second would give
    // -20.
    EXPECT_EQ(r->transform()->localRotation(), Quaternion::Euler(0, 0, 0));
}

}  // namespace
