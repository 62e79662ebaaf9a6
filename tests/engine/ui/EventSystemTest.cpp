/*
 * Checks which object a pointer reaches and which events it gets, from hit testing through press,
 * drag and click. Probe components write what they receive as short strings to a log owned by the
 * fixture, and buttons count their clicks in local integers. Tests make the event system
 * themselves, because one needs touch enabled beforehand and another runs without any. Buttons and
 * images are placed relative to the canvas centre, so the expected hits follow from their sizes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "UiFixture.h"

using namespace engine;

namespace {

// Lets probes, which are created by type and get no constructor arguments, reach the log of the
// running test.
std::vector<std::string>* g_log = nullptr;

void Note(const Component* c, const std::string& what) {
    if (g_log) g_log->push_back(c->name() + " " + what);
}

// Logs every pointer event it gets.
class Probe : public UIBehaviour,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IPointerEnterHandler,
              public IPointerExitHandler {
public:
    // Stays at -1 until a press arrives, so a missed press cannot pass for one in the current
    // frame.
    int downFrame = -1;
    void OnPointerDown(PointerEventData&) override {
        downFrame = Time::frameCount();
        Note(this, "down");
    }
    void OnPointerUp(PointerEventData&) override { Note(this, "up"); }
    void OnPointerClick(PointerEventData& e) override { Note(this, "click" + std::to_string(e.clickCount())); }
    void OnPointerEnter(PointerEventData&) override { Note(this, "enter"); }
    void OnPointerExit(PointerEventData&) override { Note(this, "exit"); }
};

class DragProbe : public UIBehaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override { Note(this, "begin"); }
    void OnDrag(PointerEventData&) override { Note(this, "drag"); }
    void OnEndDrag(PointerEventData&) override { Note(this, "end"); }
};

class EventSystemTest : public ui_test::UiFixture {
protected:
    EventSystemTest() { g_log = &log_; }
    // Runs before log_ and the base fixture are destroyed, so a probe that gets an event while the
    // scene is torn down finds null and Note skips it, instead of writing to a dead vector.
    ~EventSystemTest() override { g_log = nullptr; }

    Button* MakeButton(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, int* clicks) {
        auto* img = MakeWith<Image>(name, parent, pos, size);
        auto* b = img->gameObject()->AddComponent<Button>();
        // Captures the pointer by value, so the integer it points to must outlive the last click
        // on the button.
        b->onClick().Add([clicks] { ++*clicks; });
        return b;
    }

    std::vector<std::string> log_;
    const Vector2 centre{360, 640};
};

TEST_F(EventSystemTest, AClickInsideTheButtonClicksItOnce) {
    MakeEventSystem();
    RectTransform* canvas = MakeCanvas();
    int clicks = 0;
    MakeButton("Button", canvas, {0, 0}, {200, 100}, &clicks);
    // The button reaches 100 to each side and 50 up and down from the centre: (90, 40) is inside,
    // while 110 across and 51 up are just outside.
    Click(centre + Vector2(90, 40));
    EXPECT_EQ(clicks, 1);
    Click(centre + Vector2(110, 0));  // outside
    Click(centre + Vector2(0, 51));
    EXPECT_EQ(clicks, 1);
    // Press inside, release outside: no click.
    Press(centre);
    PointerTo(centre + Vector2(300, 0));
    Release();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, APressIsAnsweredInTheFrameInputReportsIt) {
    MakeEventSystem();
    RectTransform* canvas = MakeCanvas();
    auto* probe = MakeWith<Image>("P", canvas, {0, 0}, {100, 100})->gameObject()->AddComponent<Probe>();
    Press(centre);
    // No extra frame is run between the press and this check, so a press handled one frame late
    // would show a smaller number.
    EXPECT_EQ(probe->downFrame, Time::frameCount());
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(EventSystem::kMouseLeftId));
    Release();
    // The pointer arrived with the press: the press is handled before the move.
    EXPECT_EQ(log_, (std::vector<std::string>{"P down", "P enter", "P up", "P click1"}));
    PointerTo({5, 5});
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
    EXPECT_EQ(log_.back(), "P exit");
}

TEST_F(EventSystemTest, TheTopmostGraphicWins) {
    MakeEventSystem();
    RectTransform* low = MakeCanvas("Low", 0);
    RectTransform* high = MakeCanvas("High", 3);
    int first = 0, second = 0, onHigh = 0, onLater = 0;
    MakeButton("First", low, {0, 0}, {200, 200}, &first);
    MakeButton("Second", low, {50, 0}, {200, 200}, &second);
    // First spans -100 to 100 and Second -50 to 150 across, so -60 lies on First alone and the
    // centre on both. The High canvas has no graphics yet and must not swallow these clicks.
    Click(centre + Vector2(-60, 0));
    EXPECT_EQ(first, 1);  // only the first covers this point
    Click(centre);
    EXPECT_EQ(second, 1);  // the later sibling draws on top
    EXPECT_EQ(first, 1);

    // A canvas with a higher sorting order is on top, though it was made first.
    MakeButton("OnHigh", high, {300, 0}, {100, 100}, &onHigh);
    RectTransform* later = MakeCanvas("Later", 1);
    MakeButton("OnLater", later, {300, 0}, {100, 100}, &onLater);
    Click(centre + Vector2(300, 0));
    EXPECT_EQ(onHigh, 1);
    EXPECT_EQ(onLater, 0);
}

TEST_F(EventSystemTest, CanvasGroupsLetClicksThroughOrDisableButtons) {
    MakeEventSystem();
    RectTransform* canvas = MakeCanvas();
    int below = 0, above = 0;
    MakeButton("Below", canvas, {0, 0}, {200, 200}, &below);
    Button* top = MakeButton("Above", canvas, {0, 0}, {200, 200}, &above);
    auto* group = top->gameObject()->AddComponent<CanvasGroup>();

    // The group sits on the upper button, so with raycasts off the hit test passes through it to
    // the button of the same size below.
    group->SetBlocksRaycasts(false);
    Click(centre);
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 0);

    group->SetBlocksRaycasts(true);
    // Unlike blocking, this does not affect the hit test: the upper button still takes the click,
    // so neither counter moves.
    group->SetInteractable(false);
    Click(centre);
    // The top button takes the pointer but does not act.
    EXPECT_EQ(above, 0);
    EXPECT_EQ(below, 1);
    EXPECT_FALSE(top->IsInteractable());

    group->SetInteractable(true);
    Click(centre);
    EXPECT_EQ(above, 1);
}

TEST_F(EventSystemTest, MasksStopHitsOutsideTheirRectangle) {
    MakeEventSystem();
    RectTransform* canvas = MakeCanvas();
    auto* maskImage = MakeWith<Image>("Mask", canvas, {0, 0}, {100, 100});
    maskImage->gameObject()->AddComponent<Mask>();
    int clicks = 0;
    MakeButton("Wide", maskImage->rectTransform(), {0, 0}, {400, 50}, &clicks);
    // The button reaches 200 to each side but the mask just 50, so 150 is on the button and cut
    // off, while 40 is visible.
    Click(centre + Vector2(150, 0));  // on the button, outside the mask
    EXPECT_EQ(clicks, 0);
    Click(centre + Vector2(40, 0));
    EXPECT_EQ(clicks, 1);

    auto* view = MakeWith<Image>("View", canvas, {0, 300}, {100, 100});
    view->gameObject()->AddComponent<RectMask2D>();
    int inView = 0;
    MakeButton("InView", view->rectTransform(), {0, 0}, {400, 50}, &inView);
    Click(centre + Vector2(150, 300));
    EXPECT_EQ(inView, 0);
    Click(centre + Vector2(-40, 300));
    EXPECT_EQ(inView, 1);
}

TEST_F(EventSystemTest, DraggingPastTheThresholdHandsThePressToTheScrollView) {
    MakeEventSystem();
    RectTransform* canvas = MakeCanvas();
    auto* viewImage = MakeWith<Image>("View", canvas, {0, 0}, {300, 300});
    auto* scroll = viewImage->gameObject()->AddComponent<ScrollRect>();
    viewImage->gameObject()->AddComponent<DragProbe>();
    RectTransform* content = MakeRect("Content", viewImage->rectTransform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 900});
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    // Without inertia the content stays where the finger left it, so its final position can be
    // compared exactly.
    scroll->SetInertia(false);
    int clicks = 0;
    Button* button = MakeButton("Row", content, {0, 0}, {200, 80}, &clicks);
    button->rectTransform()->SetAnchorMin({0.5f, 1});
    button->rectTransform()->SetAnchorMax({0.5f, 1});
    button->rectTransform()->SetAnchoredPosition({0, -100});
    button->gameObject()->AddComponent<Probe>();
    // The top of the view is 150 above the centre and the row hangs 100 below that, which puts the
    // middle of the row 50 above the centre.
    const Vector2 onRow = centre + Vector2(0, 150 - 100);

    // Under the threshold: still a click.
    Press(onRow);
    PointerTo(onRow + Vector2(0, 5));
    Release();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "View begin"), 0);

    log_.clear();
    const float before = content->anchoredPosition().y;
    Press(onRow);
    EXPECT_TRUE(button->IsPressed());
    // 15 pixels is past the threshold that 5 stayed under. The drag starts here and the button
    // loses its press before the finger lifts.
    PointerTo(onRow + Vector2(0, 15));
    EXPECT_FALSE(button->IsPressed());
    PointerTo(onRow + Vector2(0, 40));
    // The finger is still over the row, which moved up with the content, so the missing click
    // comes from the press having been handed over and not from releasing outside.
    Release();
    EXPECT_EQ(clicks, 1);
    const std::vector<std::string> expected = {"Row down", "View begin", "Row up", "View drag", "View drag", "View end"};
    std::vector<std::string> seen;
    // Enter and exit are left out, since they depend on how the row moves under the pointer and
    // not on the handover being tested.
    for (const std::string& s : log_) {
        if (s.find("enter") == std::string::npos && s.find("exit") == std::string::npos) seen.push_back(s);
    }
    EXPECT_EQ(seen, expected);
    // The content followed the finger from where the drag began (not past an edge: no rubber band).
    EXPECT_NEAR(content->anchoredPosition().y, before + 25, 1e-3f);
}

TEST_F(EventSystemTest, EnterAndExitFollowTheHierarchy) {
    MakeEventSystem();
    RectTransform* canvas = MakeCanvas();
    auto* outer = MakeWith<Image>("Outer", canvas, {0, 0}, {300, 300})->gameObject()->AddComponent<Probe>();
    auto* inner = MakeWith<Image>("Inner", outer->rectTransform(), {100, 0}, {50, 50})->gameObject()->AddComponent<Probe>();
    (void)inner;
    PointerTo(centre);
    // Inner lies inside Outer and is its child, so the pointer entering it must not count as
    // leaving Outer. Outer gets a single enter and a single exit over the whole path.
    PointerTo(centre + Vector2(100, 0));
    PointerTo(centre);
    PointerTo({1, 1});
    EXPECT_EQ(log_, (std::vector<std::string>{"Outer enter", "Inner enter", "Inner exit", "Outer exit"}));
}

TEST_F(EventSystemTest, ATapWithAFingerClicks) {
    Input::Feed().SetTouchSupported(true);
    MakeEventSystem();
    RectTransform* canvas = MakeCanvas();
    int clicks = 0;
    MakeButton("Button", canvas, {0, 0}, {200, 100}, &clicks);
    Input::Feed().BeginTouch(0, centre);
    Tick();
    Input::Feed().EndTouch(0);
    Tick();
    EXPECT_EQ(clicks, 1);
    // One more frame after the finger lifted: a finger that is gone must not be reported as still
    // over the button.
    Tick();
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, QuickSecondClickCountsTwo) {
    MakeEventSystem();
    RectTransform* canvas = MakeCanvas();
    MakeWith<Image>("P", canvas, {0, 0}, {100, 100})->gameObject()->AddComponent<Probe>();
    Click(centre);
    Click(centre);
    // Both clicks land on the same spot within a few frames, so the second continues the first and
    // carries a count of 2.
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "P click2"), 1);
}

TEST_F(EventSystemTest, WorldSpaceCanvasesAreHitThroughTheCamera) {
    MakeEventSystem();
    RectTransform* world = MakeCanvas("World");
    world->gameObject()->GetComponent<Canvas>()->SetRenderMode(RenderMode::WorldSpace);
    world->SetSizeDelta(Vector2(200, 200));
    // Scales 200 units down to 2 world units, so the canvas spans -1 to 1 around the origin. The
    // point (0.5, 0.5) would be a hit if screen pixels were mistaken for world coordinates.
    world->SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));
    world->SetPosition(Vector3(0, 0, 0));
    int clicks = 0;
    MakeButton("Button", world, {0, 0}, {200, 200}, &clicks);
    // No camera: nothing can point at it (not even at its world coordinates).
    Click({0.5f, 0.5f});
    EXPECT_EQ(clicks, 0);

    GameObject* camGo = Make("Camera");
    camGo->AddComponent<Camera>();
    // In front of the canvas on the z axis, so the middle of the screen looks straight at the
    // origin.
    camGo->transform()->SetPosition(Vector3(0, 0, -10));
    Click(centre);
    EXPECT_EQ(clicks, 1);
    Click({0.5f, 0.5f});  // the screen corner sees empty space
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, WithoutAnEventSystemNothingHappens) {
    RectTransform* canvas = MakeCanvas();
    int clicks = 0;
    MakeButton("Button", canvas, {0, 0}, {200, 100}, &clicks);
    Click(centre);
    // The same click counts once when an event system exists, so the zero comes from its absence.
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(EventSystem::current(), nullptr);
}

}  // namespace
