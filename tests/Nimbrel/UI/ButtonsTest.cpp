/*
 * Exercises click controls and view helpers on a test canvas, feeding pointer input frame by frame
 * and checking the effect after each tick. The fixture makes an event system before its canvas,
 * and Control() puts a control on an image in that canvas, so a press at the centre point travels
 * through the input path to the control. Timing checks count ticks of a fixed frame time. The
 * mounted view, the settings and the URL spawner live outside the fixture, so tests that touch
 * them restore them or scope them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Nimbrel/UI/v1/FastButton.h"
#include "Nimbrel/UI/v1/UIMono.h"
#include "Nimbrel/UI/v2/AssignHelper.h"
#include "Nimbrel/UI/v2/SimpleClickAnimation.h"
#include "Nimbrel/UI/v2/SimpleOpenURLBtn.h"
#include "Nimbrel/UI/v2/UIBase.h"
#include "Nimbrel/UI/v2/UIComponentUtil.h"
#include "Nimbrel/UI/v2/UIGeneratorSettings.h"
#include "support/TempAssets.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiFixture.h"

using engine::Vector2;
using engine::Vector3;

namespace {

class ButtonsTest : public ui_test::UiFixture {
protected:
    // Frames of 0.05 s divide the 0.25 s bounce into five ticks, which the bounce tests count on.
    ButtonsTest() : UiFixture(0.05) {}
    void SetUp() override {
        MakeEventSystem();
        canvas = MakeCanvas();
    }
    void TearDown() override {
        using Velmora::UIv2::AssignHelper;
        // The mounted view is held by AssignHelper, not by the fixture, so it is released here;
        // otherwise the next test would start with a view already mounted.
        AssignHelper::UnmountUI(AssignHelper::MountedScript());
    }
    template <class T>
    T* Control(const std::string& name, Vector2 pos = {0, 0}, Vector2 size = {200, 100}) {
        auto* img = MakeWith<engine::Image>(name, canvas, pos, size);
        return img->gameObject()->AddComponent<T>();
    }
    // Sends a full press and release of any pointer button at the centre. Each half gets its own
    // Tick, so the control sees the button go down in one frame and up in the next.
    void PressButton(int button) {
        engine::Input::Feed().SetPointerPosition(centre);
        engine::Input::Feed().PressPointer(button);
        Tick();
        engine::Input::Feed().ReleasePointer(button);
        Tick();
    }

    engine::RectTransform* canvas = nullptr;
    // Screen point that hits a control placed at canvas position {0, 0}; a control 300 units
    // higher is clear of it.
    const Vector2 centre{360, 640};
};

// ---- mounting and lookup ----

TEST_F(ButtonsTest, MountingKeepsOneViewAndForgetsADestroyedOne) {
    using Velmora::UIv2::AssignHelper;
    auto* a = Make("A")->AddComponent<Velmora::UIv2::UIBase>();
    auto* b = Make("B")->AddComponent<Velmora::UIv2::UIBase>();
    EXPECT_EQ(AssignHelper::MountedScript(), nullptr);
    EXPECT_TRUE(AssignHelper::MountUI(a));
    // A null view is refused with an error and leaves the earlier mount in place, which the check
    // of MountedScript() after it confirms.
    EXPECT_FALSE(AssignHelper::MountUI(nullptr));
    EXPECT_TRUE(log().Contains("[Velmora.UIv2.AssignHelper.MountUI] UI 가 null 이거나 gameobject 가 null 입니다."));
    EXPECT_EQ(AssignHelper::MountedScript(), a);
    AssignHelper::UnmountUI(b);  // not the mounted one
    EXPECT_EQ(AssignHelper::MountedScript(), a);
    EXPECT_TRUE(AssignHelper::MountUI(b));  // replaces
    AssignHelper::UnmountUI(b);
    EXPECT_EQ(AssignHelper::MountedScript(), nullptr);

    AssignHelper::MountUI(a);
    // The object dies without an unmount, so MountedScript() has to notice this itself and answer
    // null.
    engine::Object::DestroyImmediate(a->gameObject());
    EXPECT_EQ(AssignHelper::MountedScript(), nullptr);
    // A later view, wherever it lives, is not taken for the destroyed one.
    auto* c = Make("C")->AddComponent<Velmora::UIv2::UIBase>();
    AssignHelper::UnmountUI(c);
    EXPECT_TRUE(AssignHelper::MountUI(c));
    EXPECT_EQ(AssignHelper::MountedScript(), c);
}

TEST_F(ButtonsTest, LookupByPathLogsOnlyMissingObjects) {
    using Velmora::UIv2::UIComponentUtil;
    // Builds Panel/Row/Icon. Paths are relative to the object passed in, so the lookups below
    // start at "Row" and not at "Panel".
    engine::RectTransform* panel = MakeBox("Panel", canvas, {0, 0}, {100, 100});
    auto* icon = MakeWith<engine::Image>("Icon", MakeBox("Row", panel, {0, 0}, {50, 50}), {0, 0}, {10, 10});
    const std::string findChild = "[UIv2.UIComponentUtil.FindChild] self 파라메터가 null 입니다.";
    const std::string findImage = "[UIv2.UIComponentUtil.FindComponent<Image>] 오브젝트를 찾지 못했습니다. path: Row/Icon";

    EXPECT_EQ(UIComponentUtil::FindChild(panel, "Row/Icon"), icon->transform());
    EXPECT_EQ(UIComponentUtil::FindComponent<engine::Image>(panel, "Row/Icon"), icon);
    EXPECT_EQ(UIComponentUtil::FindComponent<engine::Image>(panel->gameObject(), "Row/Icon"), icon);
    // The cast selects the Component overload; without it the argument would go to the overload
    // for transforms.
    EXPECT_EQ(UIComponentUtil::FindComponent<engine::Image>(static_cast<engine::Component*>(panel), "Row/Icon"), icon);
    EXPECT_EQ(UIComponentUtil::FindChild(panel, "Row/Nothing"), nullptr);
    // Found, but without the component: no message.
    EXPECT_EQ(UIComponentUtil::FindComponent<engine::TextLabel>(panel, "Row"), nullptr);
    EXPECT_TRUE(log().lines().empty());

    struct Case {
        const char* name;
        std::function<void()> call;
        std::vector<std::string> lines;
    };
    // Expected messages in order for each failing call. A null transform is reported twice, first
    // by FindChild and then by FindComponent, while a null object or component gives just the
    // FindComponent line.
    const std::vector<Case> cases = {
        {"missing path", [&] { UIComponentUtil::FindComponent<engine::Image>(panel, "Row/Icon/X"); },
         {"[UIv2.UIComponentUtil.FindComponent<Image>] 오브젝트를 찾지 못했습니다. path: Row/Icon/X"}},
        {"null transform", [&] { UIComponentUtil::FindComponent<engine::Image>(static_cast<engine::Transform*>(nullptr), "Row/Icon"); },
         {findChild, findImage}},
        {"null object", [&] { UIComponentUtil::FindComponent<engine::Image>(static_cast<engine::GameObject*>(nullptr), "Row/Icon"); },
         {findImage}},
        {"null component", [&] { UIComponentUtil::FindComponent<engine::Image>(static_cast<engine::Component*>(nullptr), "Row/Icon"); },
         {findImage}},
        {"null child lookup", [&] { UIComponentUtil::FindChild(nullptr, "Row"); }, {findChild}},
    };
    for (const Case& c : cases) {
        // Clearing before the call means each case is compared with its own messages alone.
        log().Clear();
        c.call();
        std::vector<std::string> got;
        for (const auto& l : log().lines()) {
            EXPECT_EQ(l.type, engine::LogType::Error) << c.name;
            got.push_back(l.text);
        }
        // Comparing whole lists also catches extra, repeated or reordered messages.
        EXPECT_EQ(got, c.lines) << c.name;
    }
}

TEST_F(ButtonsTest, GeneratorSettingsLoadFromTheirPathAndAMissingOneIsLogged) {
    using Velmora::UIv2::UIGeneratorSettings;
    {
        testing_support::TempAssets assets("no-generator");
        EXPECT_EQ(UIGeneratorSettings::Instance(), nullptr);
        EXPECT_EQ(UIGeneratorSettings::Instance(), nullptr);  // tried again
        // Two errors for two calls: a failed load is not remembered, so the second call looks for
        // the asset again.
        EXPECT_EQ(log().Count(engine::LogType::Error), 2u);
        EXPECT_TRUE(log().Contains("[SkinSettings] ."));
    }
    {
        testing_support::TempAssets assets("generator");
        assets.Write("UIv2/UIGeneratorSettings.json", R"({"type": "Velmora::UIv2::UIGeneratorSettings", "fields": {
            "_tokenDataList": [{"Key": "BTN", "ClassName": "Button", "Namespace": "engine"}],
            "_ignoreTokenList": ["TMP"]}})");
        // Succeeds although earlier calls returned null, because a failure leaves nothing cached.
        const auto settings = UIGeneratorSettings::Instance();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(UIGeneratorSettings::Instance(), settings);  // cached
        ASSERT_EQ(settings->TokenDataList().size(), 1u);
        EXPECT_EQ(settings->TokenDataList()[0].ClassName, "Button");
        EXPECT_EQ(settings->IgnoreTokenList(), (std::vector<std::string>{"TMP"}));
    }
}

// ---- bounce on click ----

TEST_F(ButtonsTest, ClickBouncesAlongTheCurveAndASecondClickRestarts) {
    auto* button = Control<engine::Button>("Bouncy");
    // Set before the animation is added, so that 2 becomes its resting scale. With a scale of 1
    // the test could not tell a multiplied curve from one applied as an absolute size.
    button->transform()->SetLocalScale({2, 2, 2});
    auto* bounce = button->gameObject()->AddComponent<Velmora::UIv2::SimpleClickAnimation>();
    ASSERT_EQ(bounce->orgScale(), Vector3(2, 2, 2));
    const engine::AnimationCurve& curve = bounce->curve();
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve[1].weightedMode, engine::WeightedMode::None);
    EXPECT_NEAR(curve.Evaluate(0.2984212f), 1.200003f, 1e-5f);

    Click(centre);  // fires on the release frame: the bounce's first step is at time 0
    EXPECT_TRUE(bounce->IsPlaying());
    EXPECT_FLOAT_EQ(button->transform()->localScale().x, 2.0f * curve.Evaluate(0.0f));
    Tick();  // 0.05 of 0.25 s
    EXPECT_FLOAT_EQ(button->transform()->localScale().x, 2.0f * curve.Evaluate(0.2f));
    // Now 0.10 of 0.25 s, so the curve is read at 0.4.
    Tick();
    EXPECT_FLOAT_EQ(button->transform()->localScale().y, 2.0f * curve.Evaluate(0.4f));

    Click(centre);  // restarts from time 0 (one frame of pressing advanced the old bounce)
    EXPECT_FLOAT_EQ(button->transform()->localScale().x, 2.0f * curve.Evaluate(0.0f));
    // Four ticks make 0.20 s, one frame short of the end.
    Tick(4);
    EXPECT_TRUE(bounce->IsPlaying());
    Tick();  // 0.25 s: exactly the resting scale
    EXPECT_FALSE(bounce->IsPlaying());
    EXPECT_EQ(button->transform()->localScale(), Vector3(2, 2, 2));
}

TEST_F(ButtonsTest, HiddenMidBounceShowsAgainAtRestingSize) {
    auto* button = Control<engine::Button>("Bouncy");
    auto* bounce = button->gameObject()->AddComponent<Velmora::UIv2::SimpleClickAnimation>();
    Click(centre);
    Tick();
    // Makes sure the bounce has really moved the scale; otherwise the check after showing the
    // button again would prove nothing.
    ASSERT_NE(button->transform()->localScale(), Vector3(1, 1, 1));
    button->gameObject()->SetActive(false);
    EXPECT_FALSE(bounce->IsPlaying());
    // Calls the handler directly, since a hidden button would not get this click from the pointer.
    bounce->OnClickButton(button);  // inactive: ignored
    EXPECT_FALSE(bounce->IsPlaying());
    button->gameObject()->SetActive(true);
    EXPECT_EQ(button->transform()->localScale(), Vector3(1, 1, 1));
    // More frames pass to show that no leftover bounce step changes the scale after the button
    // returns.
    Tick(3);
    EXPECT_EQ(button->transform()->localScale(), Vector3(1, 1, 1));
}

// ---- open-URL button ----

TEST_F(ButtonsTest, OpenUrlOnlyForItsOwnButtonAndAnAddress) {
    std::vector<std::vector<std::string>> spawned;
    // Records the command line instead of starting a process. The lambda refers to the local list,
    // so the previous spawner is put back at the end of the test.
    const auto previous = engine::Application::SetSpawner([&](const std::vector<std::string>& argv) {
        spawned.push_back(argv);
        return true;
    });
    auto* button = Control<engine::Button>("Link", {0, 0});
    auto* other = Control<engine::Button>("Other", {0, 300});
    auto* link = button->gameObject()->AddComponent<Velmora::UIv2::SimpleOpenURLBtn>();
    link->SetButton(button);
    link->SetUrl("https://example.com/help");

    Click(centre);
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0].back(), "https://example.com/help");
    // Direct calls with a foreign button and with null: the handler compares its argument with the
    // button it was given, so neither opens anything.
    link->OnClickButton_OpenUrlEvent(other);
    link->OnClickButton_OpenUrlEvent(nullptr);
    EXPECT_EQ(spawned.size(), 1u);
    link->SetUrl("");
    Click(centre);
    EXPECT_EQ(spawned.size(), 1u);
    // Only http and https reach the opener; the command line is never a shell.
    link->SetUrl("file:///etc/passwd; rm -rf ~");
    Click(centre);
    EXPECT_EQ(spawned.size(), 1u);
    // One error in total: the refused scheme is logged, while the empty address before it was
    // ignored silently.
    EXPECT_EQ(log().Count(engine::LogType::Error), 1u);
    engine::Application::SetSpawner(previous);
}

// ---- fast button ----

TEST_F(ButtonsTest, FastButtonFiresOnPressAtMostTwiceASecond) {
    // 0.125 is exact in binary, so sums of frames hit 0.5 s exactly and the boundary can be tested
    // with equality.
    SetFrameTime(0.125);
    // The guard measures from sec, which starts at 0, so a press in the first half second would be
    // held back.
    Tick(8);  // a second of real time has passed
    auto* button = Control<Velmora::UI::FastButton>("Fast");
    int clicks = 0;
    button->onClick().Add([&] { ++clicks; });

    Press(centre);
    EXPECT_EQ(clicks, 1);  // on the press, not the release
    const double fired = button->sec;
    EXPECT_EQ(fired, engine::Time::realtimeSinceStartupAsDouble());
    Release();
    EXPECT_EQ(clicks, 1);

    Press(centre);  // 0.25 s after the firing: held back
    Release();
    EXPECT_EQ(clicks, 1);
    // Press and Release take a frame each: fired at t, released at t + 0.125, pressed at t + 0.25,
    // released at t + 0.375. The next press therefore falls on t + 0.5.
    ASSERT_EQ(engine::Time::realtimeSinceStartupAsDouble() + 0.125 - fired, 0.5);
    Press(centre);  // exactly 0.5 s after: fires
    EXPECT_EQ(clicks, 2);
    Release();
}

TEST_F(ButtonsTest, FastButtonIgnoresOtherPointerButtonsAndAnInactiveControl) {
    // One second passes first, so a missing click below cannot be blamed on the half-second guard.
    Tick(20);
    auto* button = Control<Velmora::UI::FastButton>("Fast");
    int clicks = 0;
    button->onClick().Add([&] { ++clicks; });
    PressButton(1);  // right
    PressButton(2);  // middle
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(false);
    PressButton(0);
    EXPECT_EQ(clicks, 0);
    // The button's own flag is turned back on while the group's is off, which shows that the group
    // alone is enough to block a press.
    button->gameObject()->AddComponent<engine::CanvasGroup>()->SetInteractable(false);
    button->SetInteractable(true);
    PressButton(0);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->sec, 0.0);  // nothing fired, so no guard either
    button->GetComponent<engine::CanvasGroup>()->SetInteractable(true);
    Tick();
    // With both the group and the button interactable, the same press that was refused above now
    // fires.
    PressButton(0);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
