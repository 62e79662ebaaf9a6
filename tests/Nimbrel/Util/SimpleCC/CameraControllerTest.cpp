/*
 * Moves the main camera to poses looked up by key, at once or along a named curve, and compares
 * position, rotation, field of view and IsMoving after each step. The fixture supplies the camera,
 * two poses and a controller with three curves. An animated move takes its first step inside the
 * call, at time 0, so after n ticks a 1 s move stands at n quarters. Refused calls are checked
 * against a move that is already running, which has to reach its target undisturbed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Nimbrel/Util/SimpleCC/CameraController.h"
#include "Nimbrel/Util/SimpleCC/CameraInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

using namespace engine;
using Velmora::Util::SimpleCC::CameraController;
using Velmora::Util::SimpleCC::CameraInfo;

namespace {

// Frame time 0.25 s: a 1 s move takes four frames. The camera starts at the
// origin with 60 degrees; "wide" is a CameraInfo pose with 90 degrees at
// (0, 0, 8) turned 90 degrees about y, "plain" a bare transform at (4, 0, 0).
class CameraControllerTest : public testing_support::TestWorld {
protected:
    CameraControllerTest() : TestWorld(0.25) {
        camera = Make("Main Camera")->AddComponent<Camera>();
        wide = Make("Wide")->AddComponent<CameraInfo>();
        wide->SetFieldOfView(90.0f);
        wide->transform()->SetPositionAndRotation({0, 0, 8}, Quaternion::Euler(0, 90, 0));
        plain = Make("Plain")->transform();
        plain->SetPosition({4, 0, 0});
        controller = MakeController({{"wide", nullptr, wide}, {"plain", plain, nullptr}});
        Tick();
    }

    // The lists are data the controller reads when it is created.
    CameraController* MakeController(std::vector<CameraController::CameraData> poses) {
        GameObject* go = Make("Controller");
        // The object stays inactive until both lists are set, because the controller reads them
        // when it comes to life. Activated earlier, it would find no poses and no curves.
        go->SetActive(false);
        auto* c = go->AddComponent<CameraController>();
        c->SetCameraInfos(std::move(poses));
        c->SetCurveInfos({{"linear", AnimationCurve::Linear(0, 0, 1, 1)},
                          // Overshoots to 1.5 at the middle, back to 1 at the end.
                          {"overshoot", AnimationCurve({Keyframe(0, 0, 3, 3), Keyframe(0.5f, 1.5f, 0, 0),
                                                        Keyframe(1, 1, -1, -1)})},
                          {"empty", AnimationCurve()}});
        go->SetActive(true);
        return c;
    }

    Transform* cam() const { return camera->transform(); }

    Camera* camera = nullptr;
    CameraInfo* wide = nullptr;
    Transform* plain = nullptr;
    CameraController* controller = nullptr;
};

TEST_F(CameraControllerTest, ImmediateTakesThePoseAndOnlyAnInfosFieldOfView) {
    controller->CameraMoveToImmediate("plain");
    EXPECT_EQ(cam()->position(), Vector3(4, 0, 0));
    // "plain" is a bare transform without a CameraInfo, so the 60 degrees stay.
    EXPECT_EQ(camera->fieldOfView(), 60.0f);
    controller->CameraMoveToImmediate("wide");
    EXPECT_EQ(cam()->position(), Vector3(0, 0, 8));
    EXPECT_EQ(cam()->rotation(), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(camera->fieldOfView(), 90.0f);
    EXPECT_EQ(log().Count(LogType::Error), 0u);
}

TEST_F(CameraControllerTest, NoDurationWritesTheTargetPoseInTheFirstStep) {
    // Neither value can serve as a divisor for progress along the curve. No Tick follows, so the
    // target pose has to be written within the call.
    for (float duration : {0.0f, -1.0f}) {
        SCOPED_TRACE(duration);
        // Moves the camera away again, or the second round would start at the target position. The
        // field of view is not reset by this: it is still 90 in the second round.
        controller->CameraMoveToImmediate("plain");
        controller->CameraMoveTo("wide", "linear", duration);
        EXPECT_EQ(cam()->position(), Vector3(0, 0, 8));
        EXPECT_EQ(camera->fieldOfView(), 90.0f);
        EXPECT_FALSE(controller->IsMoving());
    }
}

TEST_F(CameraControllerTest, AMoveFollowsItsCurveWhileTheFieldOfViewFollowsTime) {
    controller->CameraMoveTo("wide", "overshoot", 1.0f);
    EXPECT_EQ(cam()->position(), Vector3(0, 0, 0));  // the first step is at time 0
    EXPECT_TRUE(controller->IsMoving());
    Tick(2);  // u = 0.5: the curve is at 1.5, limited to the target
    // Unlimited, the curve value 1.5 would put the camera at z = 12 instead of 8.
    EXPECT_EQ(cam()->position(), Vector3(0, 0, 8));
    EXPECT_EQ(cam()->rotation(), Quaternion::Euler(0, 90, 0));
    // Half of the time gives 60 + (90 - 60) * 0.5 = 75. Had the field of view followed the limited
    // curve, it would already be 90.
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 75.0f);
    Tick(2);
    EXPECT_EQ(cam()->position(), Vector3(0, 0, 8));
    EXPECT_EQ(camera->fieldOfView(), 90.0f);
    EXPECT_FALSE(controller->IsMoving());

    // A pose without CameraInfo keeps the field of view all the way.
    controller->CameraMoveTo("plain", "linear", 1.0f);
    Tick();
    // A quarter of the way from (0, 0, 8) to (4, 0, 0): x = 4 * 0.25 = 1 and z = 8 * 0.75 = 6.
    EXPECT_EQ(cam()->position(), Vector3(1, 0, 6));
    EXPECT_EQ(camera->fieldOfView(), 90.0f);
    Tick(3);
    EXPECT_EQ(cam()->position(), Vector3(4, 0, 0));
    EXPECT_EQ(camera->fieldOfView(), 90.0f);
}

TEST_F(CameraControllerTest, ANewMoveStartsFromThePartWayPoseAndTheTargetIsReadOnce) {
    controller->CameraMoveTo("plain", "linear", 1.0f);
    Tick(2);
    ASSERT_EQ(cam()->position(), Vector3(2, 0, 0));
    controller->CameraMoveTo("wide", "linear", 1.0f);
    wide->transform()->SetPosition({100, 100, 100});  // not followed
    Tick(2);
    // Halfway from (2, 0, 0) to the old target (0, 0, 8). A start from the origin would give x =
    // 0, one from "plain" x = 2, and a followed target would be far off.
    EXPECT_EQ(cam()->position(), Vector3(1, 0, 4));
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 75.0f);
    Tick(2);
    EXPECT_EQ(cam()->position(), Vector3(0, 0, 8));

    // An immediate move stops a running one where it was.
    controller->CameraMoveTo("plain", "linear", 1.0f);
    Tick();
    controller->CameraMoveToImmediate("wide");
    EXPECT_FALSE(controller->IsMoving());
    Tick(4);
    // The immediate call reads the pose anew, so it finds the changed position. Four ticks would
    // have been enough for the stopped move to finish at (4, 0, 0) had it gone on.
    EXPECT_EQ(cam()->position(), Vector3(100, 100, 100));
}

TEST_F(CameraControllerTest, AnUnknownOrEmptyCurveLogsAndMovesAtOnce) {
    for (const std::string curve : {"bounce", "empty"}) {
        SCOPED_TRACE(curve);
        // Starting away from "wide" makes the jump visible; the log is cleared so that the message
        // must come from this round.
        controller->CameraMoveToImmediate("plain");
        log().Clear();
        controller->CameraMoveTo("wide", curve, 1.0f);
        EXPECT_TRUE(log().Contains("[SimpleCameraController.CameraMoveTo] 해당 키 의 커브 정보를 찾을 수 없습니다. "
                                   "카메라를 즉시 이동시킵니다. curve: " +
                                   curve));
        // There has been no Tick since the call, so the fallback is a jump and not a move along
        // some other curve.
        EXPECT_EQ(cam()->position(), Vector3(0, 0, 8));
        EXPECT_EQ(camera->fieldOfView(), 90.0f);
        EXPECT_FALSE(controller->IsMoving());
    }
}

TEST_F(CameraControllerTest, RefusedCallsLogAndLeaveTheCameraAndTheRunningMoveAlone) {
    GameObject* gone = Make("Gone");
    GameObject::Destroy(gone);
    // The pose is handed over while the object still exists, since destruction takes effect at the
    // end of the frame. The Tick below then leaves the controller with a transform that is gone.
    CameraController* broken = MakeController({{"gone", gone->transform(), nullptr}, {"none", nullptr, nullptr}});
    Tick();

    struct Case {
        std::string name;
        std::function<void()> call;
        std::string message;
    };
    // In the last row both the pose and the curve are missing. Just the pose error is expected, so
    // the pose is checked before the curve and the jump for unknown curves is not tried.
    const std::vector<Case> table = {
        {"unknown key, immediate", [&] { controller->CameraMoveToImmediate("far"); },
         "[Quillstone.SimpleCameraController.CameraMoveToImmediate] 해당 키 의 카메라 정보를 찾을 수 없습니다. far"},
        {"unknown key, animated", [&] { controller->CameraMoveTo("far", "linear", 1.0f); },
         "[SimpleCameraController.CameraMoveTo] 해당 키 의 카메라 정보를 찾을 수 없습니다. key: far"},
        {"destroyed pose, animated", [&] { broken->CameraMoveTo("gone", "linear", 1.0f); },
         "[SimpleCameraController.CameraMoveTo] 해당 키 의 Transform 정보를 찾을 수 없습니다. camera: gone"},
        {"no pose, immediate", [&] { broken->CameraMoveToImmediate("none"); },
         "[Quillstone.SimpleCameraController.CameraMoveToImmediate] 해당 키 의 Transform 정보를 찾을 수 없습니다. "
         "camera: none"},
        {"no pose, unknown curve", [&] { broken->CameraMoveTo("none", "bounce", 1.0f); },
         "[SimpleCameraController.CameraMoveTo] 해당 키 의 Transform 정보를 찾을 수 없습니다. camera: none"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        // Gives each row the same running move from (0, 0, 8) to (4, 0, 0). One tick later it
        // stands at (1, 0, 6), which the refused call must leave as it is.
        controller->CameraMoveToImmediate("wide");
        controller->CameraMoveTo("plain", "linear", 1.0f);
        Tick();
        log().Clear();
        c.call();
        EXPECT_TRUE(log().Contains(c.message));
        EXPECT_EQ(log().Count(LogType::Error), 1u);
        EXPECT_EQ(cam()->position(), Vector3(1, 0, 6));
        EXPECT_TRUE(controller->IsMoving());
        Tick(3);
        EXPECT_EQ(cam()->position(), Vector3(4, 0, 0));  // the running move went on
    }
}

TEST_F(CameraControllerTest, WithoutAMainCameraNothingMovesAndTheRunningMoveGoesOn) {
    controller->CameraMoveTo("plain", "linear", 1.0f);
    Tick();
    camera->SetEnabled(false);  // no enabled camera: there is no main camera
    ASSERT_EQ(Camera::main(), nullptr);
    log().Clear();
    controller->CameraMoveToImmediate("wide");
    controller->CameraMoveTo("wide", "linear", 1.0f);
    // The unknown curve adds no line of its own: three calls give exactly three errors, each for
    // the missing main camera.
    controller->CameraMoveTo("wide", "bounce", 1.0f);
    EXPECT_EQ(log().Count(LogType::Error), 3u);
    EXPECT_TRUE(log().Contains(
        "[Quillstone.SimpleCameraController.CameraMoveToImmediate] 메인 카메라를 찾을 수 없습니다. camera: wide"));
    EXPECT_TRUE(log().Contains("[SimpleCameraController.CameraMoveTo] 메인 카메라를 찾을 수 없습니다. camera: wide"));
    EXPECT_TRUE(controller->IsMoving());
    // With the tick before the camera was disabled this makes four, the whole move. The running
    // move keeps the camera it started with and does not need Camera::main() to find it again.
    Tick(3);
    EXPECT_EQ(cam()->position(), Vector3(4, 0, 0));
}

TEST_F(CameraControllerTest, AMainCameraDestroyedMidMoveEndsTheMove) {
    controller->CameraMoveTo("wide", "linear", 1.0f);
    Tick();
    GameObject::Destroy(camera->gameObject());
    Tick(2);  // gone at the end of the first frame; the move notices in the next
    EXPECT_FALSE(controller->IsMoving());
    Tick(4);
    // Losing the camera in the middle of a move ends it silently; it does not count as an error.
    EXPECT_EQ(log().Count(LogType::Error), 0u);

    // A new camera is moved by the next call.
    Camera* next = Make("Next Camera")->AddComponent<Camera>();
    // The main camera is looked up anew for this call, so the controller is not tied to the
    // destroyed one.
    controller->CameraMoveToImmediate("plain");
    EXPECT_EQ(next->transform()->position(), Vector3(4, 0, 0));
}

TEST_F(CameraControllerTest, ALaterPoseOfTheSameKeyReplacesAnEarlierOne) {
    Transform* other = Make("Other")->transform();
    other->SetPosition({-3, 2, 1});
    // Two entries share the key "p". The second wins, so the camera goes to (-3, 2, 1) and not to
    // "plain" at (4, 0, 0).
    CameraController* c = MakeController({{"p", plain, nullptr}, {"p", other, nullptr}});
    c->CameraMoveToImmediate("p");
    EXPECT_EQ(cam()->position(), Vector3(-3, 2, 1));
}

TEST_F(CameraControllerTest, AMoveStopsShortWhenTheControllerIsDeactivated) {
    controller->CameraMoveTo("plain", "linear", 1.0f);
    Tick(2);
    controller->gameObject()->SetActive(false);
    // Two of these ticks would have completed the move. Staying at (2, 0, 0) shows that it neither
    // runs on nor jumps to its target.
    Tick(4);
    EXPECT_EQ(cam()->position(), Vector3(2, 0, 0));
}

}  // namespace
