/*
 * Checks that a spinning component turns its object about z by speed times scaled frame time,
 * starting from 0 and wrapping into one turn.
 */
#include <gtest/gtest.h>

#include "Nimbrel/UI/v1/UISimpleRotation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "support/TestWorld.h"

using namespace engine;
using Velmora::UI::UISimpleRotation;

namespace {

class UISimpleRotationTest : public testing_support::TestWorld {
protected:
    UISimpleRotationTest() : TestWorld(0.25) {}
};

TEST_F(UISimpleRotationTest, KeepsItsAngleInOneTurnFromZero) {
    GameObject* go = Make("Spinner");
    go->transform()->SetLocalEulerAngles({0, 0, 33});  // overwritten: the angle starts at 0
    auto* r = go->AddComponent<UISimpleRotation>();
    r->SetRotationSpeed(-90.0f);
    // Four frames of 0.25 s make one second, so each round turns by -90: 0 becomes -90, which
    // reads as 270, then 180, then 90.
    for (float expected : {270.0f, 180.0f, 90.0f}) {
        Tick(4);
        EXPECT_NEAR(go->transform()->localEulerAngles().z, expected, 1e-3f);
    }
    r->SetRotationSpeed(0.0f);
    Tick(4);
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 90.0f, 1e-3f);
}

TEST_F(UISimpleRotationTest, DoesNotTurnWithTheTimeStopped) {
    GameObject* go = Make("Spinner");
    auto* r = go->AddComponent<UISimpleRotation>();
    r->SetRotationSpeed(100.0f);
    Tick(2);
    Time::SetTimeScale(0.0f);
    // These frames add nothing, leaving the 100 * 0.5 s = 50 degrees from before.
    Tick(4);
    Time::SetTimeScale(1.0f);
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 50.0f, 1e-3f);
}

}  // namespace
