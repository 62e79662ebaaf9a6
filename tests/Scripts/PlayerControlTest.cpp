/*
 * Drives the player character, the pointer reader, the idle guide and the player's name label with
 * scripted input and checks what each frame does. A test queues input in the shared Input feed,
 * calls Tick to let the components read it, then looks at positions, flags or callback counts.
 * Press, drag and release therefore need a Tick between them to count as separate events. The
 * world runs at 1/64 s per frame, which lets distances be written as whole numbers of kStep.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Scripts/Guide.h"
#include "Scripts/PlayableCharacter.h"
#include "Scripts/PlayableMover.h"
#include "Scripts/SimpleMouseInput.h"
#include "Scripts/Tracker.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"
#include "tests/Scripts/SceneFields.h"

using namespace engine;
using scripts_test::AssignFields;
using testing_support::TestWorld;

namespace {

// Frame time of 1/64 s is exact in binary, so distances compare tightly.
constexpr double kFrame = 1.0 / 64.0;
// Ground covered in one frame at 7 units per second: 7 / 64 = 0.109375 units.
constexpr float kStep = 7.0f / 64.0f;

class PlayerControlTest : public TestWorld {
protected:
    PlayerControlTest() : TestWorld(kFrame) {}

    // The feed is shared by the whole process, so it is cleared on both sides of a test; a pointer
    // left down would otherwise carry over into the next one.
    void SetUp() override { Input::Feed().Clear(); }
    void TearDown() override { Input::Feed().Clear(); }

    PlayableCharacter* MakePlayer() {
        auto* p = Make("Player")->AddComponent<PlayableCharacter>();
        p->Init();
        return p;
    }
    // The position is set before the press so that the press is read at `at` and not at the last
    // pointer position. Nothing reacts until the next Tick.
    static void PressAt(Vector2 at) {
        Input::Feed().SetPointerPosition(at);
        Input::Feed().PressPointer(0);
    }
    static void DragTo(Vector2 at) { Input::Feed().SetPointerPosition(at); }
    static void Release() { Input::Feed().ReleasePointer(0); }
};

TEST_F(PlayerControlTest, DragDirectionFollowsTheCameraAzimuth) {
    struct Row {
        float azimuth;
        Vector2 drag;
        Vector3 expected;  // unit direction on the ground
    };
    // A drag (x, y) turns by the azimuth a into ground (x cos a - y sin a, x sin a + y cos a). At
    // 90 degrees a drag up, (0, 40), becomes (-1, 0) and a drag right, (40, 0), becomes (0, 1).
    const Row rows[] = {
        {0, {0, 40}, {0, 0, 1}},   {0, {40, 0}, {1, 0, 0}},    {90, {0, 40}, {-1, 0, 0}},
        {90, {40, 0}, {0, 0, 1}},  {180, {0, 40}, {0, 0, -1}}, {180, {40, 0}, {-1, 0, 0}},
    };
    Tracker* rig = Make("Rig")->AddComponent<Tracker>();
    rig->ChangeUpdateTime(Tracker::UpdateTime::Manual);
    PlayableCharacter* player = MakePlayer();
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "azimuth " << r.azimuth << " drag " << r.drag.x << "," << r.drag.y);
        rig->SetAzimuth(r.azimuth);
        // Back to the origin for each row, so that the position after the drag is the displacement
        // itself.
        player->transform()->SetPosition(Vector3::zero());
        // The press only fixes the point the drag is measured from. The drag comes a frame later,
        // and its 40 pixels give a direction, not a speed: the expected distance is one kStep.
        PressAt({300, 300});
        Tick();
        EXPECT_TRUE(player->IsMoving());
        EXPECT_NEAR(player->transform()->position().magnitude(), 0.0f, 1e-6f) << "the press frame does not move";
        DragTo(Vector2(300, 300) + r.drag);
        Tick();
        Vector3 p = player->transform()->position();
        EXPECT_NEAR(p.x, r.expected.x * kStep, 1e-5f);
        EXPECT_NEAR(p.z, r.expected.z * kStep, 1e-5f);
        EXPECT_NEAR(p.y, 0.0f, 1e-6f);
        // Ends the row's drag; the next row needs a button that is up, since only a fresh press
        // starts a new one.
        Release();
        Tick();
        EXPECT_FALSE(player->IsMoving());
    }
}

TEST_F(PlayerControlTest, OnePixelDragRunsAtFullSpeedAndTurnsQuickly) {
    PlayableCharacter* player = MakePlayer();
    PressAt({100, 100});
    Tick();
    DragTo({101, 100});
    // Four frames are 0.0625 s, in which 2520 degrees per second covers 157.5 degrees: enough for
    // a quarter turn, though not for a half turn.
    Tick(4);
    EXPECT_NEAR(player->transform()->position().x, 4 * kStep, 1e-5f) << "no tracker: unrotated drag";
    // A half turn takes about 0.07 s at 2520 degrees per second.
    EXPECT_GT(Vector3::Dot(player->transform()->forward(), Vector3(1, 0, 0)), 0.9999f);

    DragTo({100, 100});  // back on the press point: stays and keeps facing
    const Vector3 before = player->transform()->position();
    Tick(2);
    EXPECT_NEAR((player->transform()->position() - before).magnitude(), 0.0f, 1e-6f);
    // IsMoving tells that a drag is held, not that the position changes.
    EXPECT_TRUE(player->IsMoving());
}

TEST_F(PlayerControlTest, HeldButtonIsIgnoredUntilAFreshPress) {
    PlayableCharacter* player = MakePlayer();
    // The press arrives while movement is off. Turning movement on later must not adopt it, even
    // though the button is still down and the pointer is then 100 pixels from where it was
    // pressed.
    player->SetIsMovable(false);
    PressAt({100, 100});
    Tick();
    player->SetIsMovable(true);
    DragTo({200, 100});
    Tick(3);
    EXPECT_FALSE(player->IsMoving());
    EXPECT_NEAR(player->transform()->position().magnitude(), 0.0f, 1e-6f);
    Release();
    Tick();
    // The new press at (200, 100) becomes the new reference point, so the drag to (250, 100)
    // points right and gives one step along x.
    PressAt({200, 100});
    Tick();
    DragTo({250, 100});
    Tick();
    EXPECT_NEAR(player->transform()->position().x, kStep, 1e-5f);
}

TEST_F(PlayerControlTest, FirstFingerDrivesTheDrag) {
    PlayableCharacter* player = MakePlayer();
    // The finger id is 3, so the drag may not depend on ids starting at zero. With no tracker the
    // move up by 40 pixels maps straight to +z.
    Input::Feed().BeginTouch(3, Vector2(50, 50));
    Tick();
    EXPECT_TRUE(player->IsMoving());
    Input::Feed().MoveTouch(3, Vector2(50, 90));
    Tick();
    EXPECT_NEAR(player->transform()->position().z, kStep, 1e-5f);
    Input::Feed().EndTouch(3);
    Tick(2);
    EXPECT_FALSE(player->IsMoving());
}

TEST_F(PlayerControlTest, ReaderReportsPressMoveAndRelease) {
    SimpleMouseInput reader;
    int downs = 0, moves = 0, ups = 0;
    reader.Init([&](Vector3) { ++downs; }, [&](Vector3) { ++moves; }, [&](Vector3) { ++ups; });
    // Runs the reader from a component's Update, so it sees the input of each frame once, as game
    // code would.
    struct Probe : Behaviour {
        SimpleMouseInput* reader = nullptr;
        void Update() override { reader->Update(); }
    };
    // The probe keeps a plain pointer to a local reader, so the world must not tick after this
    // test body ends.
    Make("Reader")->AddComponent<Probe>()->reader = &reader;

    PressAt({10, 20});
    Tick();
    EXPECT_EQ(downs, 1);
    EXPECT_TRUE(reader.IsPressed());
    EXPECT_EQ(reader.Delta(), Vector3::zero());
    // The press frame called only the down callback; this held frame is the first to count as a
    // move.
    Tick();
    EXPECT_EQ(moves, 1) << "held without moving still calls move";
    DragTo({15, 30});
    Tick();
    EXPECT_EQ(reader.Delta(), Vector3(5, 10, 0));
    // Delta compares with the previous frame and MoveDistance with the press point. They agree
    // here because the pointer rested at (10, 20) in between: (15 - 10, 30 - 20) = (5, 10).
    EXPECT_EQ(reader.MoveDistance(), Vector3(5, 10, 0));
    EXPECT_EQ(reader.FirstDownPosition(), Vector3(10, 20, 0));
    Release();
    Tick();
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(reader.IsPressed());
    // Two moves are the resting frame and the drag frame; the release frame calls up and not move.
    EXPECT_EQ(moves, 2);

    PressAt({0, 0});
    Tick();
    reader.ReleaseMouse();
    Release();
    Tick();
    EXPECT_EQ(ups, 1) << "ReleaseMouse drops the press without a callback";
}

TEST_F(PlayerControlTest, GuideAfterIdleHiddenByPressRestartedByRelease) {
    Guide::Show();  // no guide yet: nothing happens
    GameObject* hint = Make("Hint");
    hint->SetActive(false);
    Guide* guide = Make("Guide")->AddComponent<Guide>();
    AssignFields(guide, {}, {{"_guideGO", hint}});
    MakePlayer();

    // Stops one frame short of 7.5 s, and the two frames after it go one past, which pins the idle
    // delay to within a frame or so.
    TickFor(7.5 - kFrame);
    EXPECT_FALSE(hint->activeSelf());
    Tick(2);
    EXPECT_TRUE(hint->activeSelf());
    PressAt({5, 5});
    Tick();
    EXPECT_FALSE(hint->activeSelf());
    TickFor(10);
    EXPECT_FALSE(hint->activeSelf()) << "no idle time counts while moving";
    Release();
    Tick();
    // Idle time restarts from zero at the release: 7 s is still too short, and 8 s in total is
    // past the 7.5 s delay.
    TickFor(7.0);
    EXPECT_FALSE(hint->activeSelf());
    TickFor(1.0);
    EXPECT_TRUE(hint->activeSelf());

    Object::Destroy(guide->gameObject());
    Tick();
    // With the guide destroyed, Hide has nothing to act on, so the hint keeps the active state it
    // had.
    Guide::Hide();
    EXPECT_TRUE(hint->activeSelf());
}

TEST_F(PlayerControlTest, LabelFollowsThePivotEvenWhenFrozen) {
    Camera* cam = Make("Camera")->AddComponent<Camera>();
    cam->transform()->SetPosition(Vector3(0, 0, -10));
    GameObject* pivot = Make("Pivot");
    pivot->transform()->SetPosition(Vector3(1, 2, 0));
    GameObject* labelGo = Make("Label");
    auto* rtf = labelGo->AddComponent<RectTransform>();
    // Built by hand instead of with MakePlayer, because the pivot and the label must be assigned
    // before Init runs.
    auto* player = Make("Player")->AddComponent<PlayableCharacter>();
    AssignFields(player, {}, {{"_pivot", pivot->transform()}, {"_rtf", rtf}});
    player->Init();
    player->SetIsMovable(false);
    Tick();
    const Vector3 screen = cam->WorldToScreenPoint(pivot->transform()->position());
    const Vector3 at = player->_rtf->position();
    EXPECT_NEAR(at.x, screen.x, 1e-3f);
    // The label sits 75 pixels above the pivot's screen point, and being unable to move must not
    // stop it from following.
    EXPECT_NEAR(at.y, screen.y + 75.0f, 1e-3f);
}

}  // namespace
