/*
 * Checks three screen-related components against a simulated screen and clock: one fits a
 * RectTransform to the safe area, one polls for size changes and tells its subscribers, and one
 * copies another transform's rotation. The tests set Screen values, advance frames with Tick or
 * TickFor, then read the transforms or count the events. The checker and Screen are used through
 * static calls, so the fixture resets both around each test.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "ostrel/ResolutionChecker.h"
#include "ostrel/RotateFixer.h"
#include "ostrel/SimpleSafeArea.h"
#include "support/TestWorld.h"
#include "tests/ostrel/Navigator/NavigatorTestSupport.h"

using namespace engine;
using Ostrel::Common::ResolutionChecker;
using Ostrel::Common::RotateFixer;
using Ostrel::Common::SimpleSafeArea;

namespace {

class ScreenAdaptersTest : public testing_support::TestWorld {
protected:
    // A frame of 1/32 s is exact in binary, so frame sums carry no rounding: three frames make
    // 0.09375 s and four make 0.125 s, on either side of the 0.1 s poll.
    ScreenAdaptersTest() : TestWorld(0.03125) {
        ResolutionChecker::Release();
        Screen::Reset();
    }
    // Resetting here as well keeps a subscriber or a screen size from reaching tests of other
    // fixtures in the same process.
    ~ScreenAdaptersTest() override {
        ResolutionChecker::Release();
        Screen::Reset();
    }

    // A safe-area component loaded from a document, so its fields are set before it is enabled.
    SimpleSafeArea* MakeSafeArea() {
        // The reference names the object (id 1), not its RectTransform (id 2).
        assets.Write("Test/SafeArea.json", R"({"objects": [
          {"id": 1, "name": "SafeArea", "transform": {"id": 2, "type": "engine::RectTransform"},
           "components": [{"id": 3, "type": "Ostrel::Common::SimpleSafeArea", "fields": {"_rectTransform": {"ref": 1}}}]}]})");
        GameObject* go = Object::Instantiate(Resources::LoadTemplate("Test/SafeArea"));
        // Null when the document could not be instantiated, so the caller asserts on the result
        // before using it.
        return go != nullptr ? go->GetComponent<SimpleSafeArea>() : nullptr;
    }

    navigator_test::TempAssets assets;
};

TEST_F(ScreenAdaptersTest, SafeAreaOfATallPhoneInReferenceUnits) {
    Screen::SetSize(1080, 1920);
    Screen::SetSafeArea(Rect(0, 60, 1080, 1800));
    SimpleSafeArea* area = MakeSafeArea();
    ASSERT_NE(area, nullptr);
    auto* rt = dynamic_cast<RectTransform*>(area->transform());
    // With both anchors and the pivot at the lower left corner, anchoredPosition is the area's
    // corner and sizeDelta its full size.
    EXPECT_EQ(rt->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(rt->anchorMax(), Vector2(0, 0));
    EXPECT_EQ(rt->pivot(), Vector2(0, 0));
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 40.0f);  // 60 px at a scale of 2/3
    // The width of 1080 px becomes 720 units, and the safe height of 1800 px becomes 1200.
    EXPECT_FLOAT_EQ(rt->sizeDelta().x, 720.0f);
    EXPECT_FLOAT_EQ(rt->sizeDelta().y, 1200.0f);

    // A resolution change refits it on the checker's next poll: a scale of 1/3 and a deeper inset.
    Screen::SetSize(2160, 3840);
    Screen::SetSafeArea(Rect(0, 300, 2160, 3300));
    // Four frames, just enough to pass the 0.1 s poll.
    TickFor(0.125);
    // 300 px / 3 = 100 units, and 3300 px / 3 = 1100 units.
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 100.0f);
    EXPECT_FLOAT_EQ(rt->sizeDelta().x, 720.0f);
    EXPECT_FLOAT_EQ(rt->sizeDelta().y, 1100.0f);
    area->gameObject()->SetActive(false);  // unsubscribed while disabled
    Screen::SetSafeArea(Rect(0, 0, 2160, 3840));
    Screen::SetSize(1080, 1920);
    TickFor(0.2);
    // A refit would have moved the area to y = 0, since the new safe area has no inset; the old
    // 100 shows that the size change did not reach it.
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 100.0f);
    EXPECT_FLOAT_EQ(rt->sizeDelta().y, 1100.0f);
}

TEST_F(ScreenAdaptersTest, CheckerPollsTenTimesASecondAndKeepsOneHost) {
    int changes = 0;
    ResolutionChecker::AddOnChangeResolution([&changes] { ++changes; });
    ASSERT_NE(ResolutionChecker::Host(), nullptr);
    Screen::SetSize(800, 600);  // width and height at once: one event
    Tick(3);
    EXPECT_EQ(changes, 0);  // the first comparison comes 0.1 s after set-up
    Tick();
    EXPECT_EQ(changes, 1);
    // Several more polls pass with the size unchanged, and they raise no further event.
    TickFor(0.5);
    EXPECT_EQ(changes, 1);

    Ostrel::Common::RcMono* host = ResolutionChecker::Host();
    ResolutionChecker::Release();  // drops the subscribers; the host stays
    // Setting up again after a release must reuse the existing host rather than create a second
    // one.
    ResolutionChecker::Init();
    EXPECT_EQ(ResolutionChecker::Host(), host);
    Screen::SetSize(640, 480);
    TickFor(0.2);
    // The size did change, but the counting subscriber was dropped by Release.
    EXPECT_EQ(changes, 1);
    int hosts = 0;
    // Each comparison adds 0 or 1, which counts the objects of that name.
    for (GameObject* go : Object::FindObjectsOfType<GameObject>(true)) hosts += go->name() == "ResolutionChecker";
    EXPECT_EQ(hosts, 1);
}

TEST_F(ScreenAdaptersTest, CheckerPollsEveryTenthOfASecondExactlyAtLowFrameRates) {
    // A poll that waited for strictly more than 0.1 s, or lost a little to rounding, would come
    // one frame late here.
    SetFrameTime(0.05);  // two frames make exactly 0.1 s
    int changes = 0;
    ResolutionChecker::AddOnChangeResolution([&changes] { ++changes; });
    Screen::SetSize(800, 600);
    Tick();
    EXPECT_EQ(changes, 0);
    Tick();
    EXPECT_EQ(changes, 1);  // at 0.1 s, not a frame later
    Screen::SetSize(640, 480);
    Tick();
    EXPECT_EQ(changes, 1);
    Tick();
    // The second interval is counted from the poll at 0.1 s, so polls do not drift with the frame
    // rate.
    EXPECT_EQ(changes, 2);  // at 0.2 s
}

TEST_F(ScreenAdaptersTest, RotateFixerCopiesTheTargetRotationAfterUpdates) {
    // The parent is turned by 90 degrees and Anchor by -90 within it, so Anchor's world rotation
    // is the identity. Label would face 90 degrees without the fixer, which makes an angle of 0
    // proof of the copy.
    assets.Write("Test/Fixer.json", R"({"objects": [
      {"id": 1, "name": "Parent", "transform": {"id": 2, "fields": {"localRotation": [0, 90, 0]}}},
      {"id": 3, "name": "Label", "parent": 1, "components": [{"id": 4, "type": "Ostrel::Common::RotateFixer",
        "fields": {"_targetTF": {"ref": 5}}}]},
      {"id": 5, "name": "Anchor", "parent": 1, "transform": {"id": 6, "fields": {"localRotation": [0, -90, 0]}}},
      {"id": 7, "name": "Loose", "parent": 1, "components": [{"id": 8, "type": "Ostrel::Common::RotateFixer"}]}]})");
    GameObject* root = Object::Instantiate(Resources::LoadTemplate("Test/Fixer"));
    ASSERT_NE(root, nullptr);
    Transform* label = root->transform()->Find("Label");
    Transform* loose = root->transform()->Find("Loose");
    Tick();
    EXPECT_NEAR(Quaternion::Angle(label->rotation(), Quaternion::identity()), 0.0f, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(loose->rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.01f);  // no target: unchanged
}

}  // namespace
