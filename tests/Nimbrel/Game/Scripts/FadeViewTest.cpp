/*
 * Runs the fade view, and the helper that shows a temporary one, on a simulated clock and checks
 * what is visible and which callbacks have fired at chosen moments. Tests that drive a view
 * directly build it from the helper's template path, start a fade, then tick to points before and
 * after its end. The others let the helper create the view and look it up by type. State is read
 * between ticks, so the tick lengths belong to the expectations. The last test needs no view and
 * samples the shared animation curves at fixed points.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Nimbrel/Game/Scripts/AnimationCurveHelper.h"
#include "Nimbrel/Game/Scripts/FadeView.h"
#include "Nimbrel/Game/Scripts/IrisCover.h"
#include "Nimbrel/Game/Scripts/TemporaryViewHelper.h"
#include "Nimbrel/Util/ObjectUtil.h"
#include "engine/core/Time.h"
#include "support/TempAssets.h"
#include "support/TestWorld.h"

namespace {

using Tarvick::Util::FadeView;
using Tarvick::Util::TemporaryViewHelper;

class FadeViewTest : public testing_support::TestWorld {
protected:
    FadeView* MakeView() {
        return Velmora::Util::ObjectUtil::LoadAndInstantiate<FadeView>(TemporaryViewHelper::FADE_VIEW_PATH);
    }
    // Returns the first object of that name found under root, or nullptr if there is none.
    // CoverAlpha uses the result unchecked, so the template has to contain a "Fade" object with an
    // Image.
    static engine::GameObject* Child(engine::Component* root, const std::string& name) {
        for (auto* tf : root->GetComponentsInChildren<engine::Transform>(true)) {
            if (tf->gameObject()->name() == name) return tf->gameObject();
        }
        return nullptr;
    }
    static float CoverAlpha(FadeView* view) { return Child(view, "Fade")->GetComponent<engine::Image>()->color().a; }
};

TEST_F(FadeViewTest, BothFadesStartFromTheirColourAndEndExactly) {
    const struct {
        bool fadeIn;
        float start, end;
        bool overHalfAtMidway;  // linear in: 0.5; exponential out: still nearly black
    } cases[] = {{true, 0.0f, 1.0f, false}, {false, 1.0f, 0.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fadeIn ? "in" : "out");
        FadeView* view = MakeView();
        ASSERT_NE(view, nullptr);
        // Red at alpha 0.3 matches neither start colour, so the check right after the call shows
        // that the fade overwrites both the tint and the alpha before any frame has run.
        Child(view, "Fade")->GetComponent<engine::Image>()->SetColor(engine::Color(1, 0, 0, 0.3f));
        int done = 0;
        if (c.fadeIn) {
            view->FadeIn(1.0f, [&done] { ++done; });
        } else {
            view->FadeOut(1.0f, [&done] { ++done; });
        }
        EXPECT_EQ(Child(view, "Fade")->GetComponent<engine::Image>()->color(), engine::Color(0, 0, 0, c.start));
        TickFor(0.5);
        const float mid = CoverAlpha(view);
        if (c.fadeIn) {
            EXPECT_NEAR(mid, 0.5f, 0.03f);
        }
        if (c.overHalfAtMidway) {
            EXPECT_GT(mid, 0.9f);
        }
        EXPECT_EQ(done, 0);
        // 0.5 + 0.52 = 1.02 s, just past the 1 s fade, so the end alpha can be compared exactly.
        // The further 0.5 s below shows that the callback does not repeat.
        TickFor(0.52);
        EXPECT_EQ(CoverAlpha(view), c.end);
        EXPECT_EQ(done, 1);
        TickFor(0.5);
        EXPECT_EQ(done, 1);
    }
}

TEST_F(FadeViewTest, IrisClosesBeforeOnInAndOpensBeforeOnOut) {
    FadeView* view = MakeView();
    ASSERT_NE(view, nullptr);
    engine::Transform* mask = Child(view, "Mask")->transform();
    auto* cover = Child(view, "Iris")->GetComponent<Tarvick::Util::IrisCover>();
    ASSERT_NE(cover, nullptr);
    // -1 stands for "not called yet"; the check on outAt after the iris has closed relies on it.
    float inAt = -1, outAt = -1;
    engine::Vector3 scaleAtIn;
    view->FadeInOut(
        [&] {
            inAt = engine::Time::time();
            scaleAtIn = mask->localScale();
        },
        [&] { outAt = engine::Time::time(); });
    EXPECT_EQ(mask->localScale(), engine::Vector3(10, 10, 10));
    // From the centre, a corner is sqrt(360² + 640²), about 734 units away, so a radius of 1000
    // leaves the whole area uncovered.
    EXPECT_GE(cover->HoleRadius(), 1000.0f);  // open: past every corner of 720 x 1280
    TickFor(0.3);
    EXPECT_LT(mask->localScale().x, 10.0f);
    EXPECT_GT(mask->localScale().x, 0.0f);
    TickFor(0.32);
    EXPECT_EQ(scaleAtIn, engine::Vector3::zero());
    EXPECT_NEAR(inAt, 0.6f, 0.021f);
    EXPECT_EQ(cover->HoleRadius(), 0.0f);  // closed: all covered
    EXPECT_LT(outAt, 0.0f);
    TickFor(1.0);
    EXPECT_NEAR(outAt, 1.55f, 0.061f);  // within three frames: each wait ends on a frame
    EXPECT_EQ(mask->localScale(), engine::Vector3(10, 10, 10));
}

TEST_F(FadeViewTest, TemporaryFadeDestroysItsViewAfterTheCallback) {
    int done = 0;
    TemporaryViewHelper::ShowFade(true, 0.2f, [&done] { ++done; });
    auto views = engine::Object::FindObjectsOfType<FadeView>();
    ASSERT_EQ(views.size(), 1u);
    // The reference turns false once the object is destroyed, so it can be tested after the fade,
    // when a raw pointer would dangle.
    engine::Ref<engine::GameObject> go(views[0]->gameObject());
    EXPECT_EQ(go->transform()->parent(), nullptr);
    TickFor(0.3);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(go);

    // The callback may take the view itself (a scene load): the helper then leaves it be.
    TemporaryViewHelper::ShowFade(false, 0.2f, [&done] {
        ++done;
        for (FadeView* v : engine::Object::FindObjectsOfType<FadeView>()) engine::Object::DestroyImmediate(v->gameObject());
    });
    TickFor(0.3);
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(engine::Object::FindObjectsOfType<FadeView>().empty());
    // An empty log shows that the helper raised no error when it found its view already gone.
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(FadeViewTest, AMissingTemplateLogsOnceAndCallsNothing) {
    // While this object lives, the view's template cannot be found, so it must stay in scope until
    // the checks are done.
    testing_support::TempAssets empty("fadeview");
    bool called = false;
    TemporaryViewHelper::ShowFade(true, 0.1f, [&called] { called = true; });
    TickFor(0.3);
    EXPECT_FALSE(called);
    ASSERT_EQ(log().lines().size(), 1u);
    EXPECT_EQ(log().lines()[0].type, engine::LogType::Error);
    EXPECT_EQ(log().lines()[0].text, "FadeView Util/FadeView에 프리팹이 없습니다.");
}

TEST_F(FadeViewTest, CurvePresetsShipWithTheGame) {
    const auto& preset = Tarvick::Util::AnimationCurveHelper::Preset();
    ASSERT_NE(preset, nullptr);
    const struct {
        const engine::AnimationCurve* curve;
        float at0, at1;
    } curves[] = {{&preset->Linear, 0, 1},     {&preset->Linear_Reverse, 1, 0}, {&preset->EaseIn, 0, 1},
                  {&preset->EaseOut, 0, 1},    {&preset->EaseInOut, 0, 1},      {&preset->EaseOutIn, 0, 1},
                  {&preset->EaseInBack, 0, 1}, {&preset->EaseOutBack, 0, 1},    {&preset->EaseInOutBack, 0, 1},
                  {&preset->EaseOutInBack, 0, 1}, {&preset->EaseCycle, 0, 0}};
    for (const auto& c : curves) {
        EXPECT_FLOAT_EQ(c.curve->Evaluate(0.0f), c.at0);
        EXPECT_FLOAT_EQ(c.curve->Evaluate(1.0f), c.at1);
    }
    EXPECT_FLOAT_EQ(preset->EaseCycle.Evaluate(0.5f), 1.0f);
    // The "Back" curves leave the range 0 to 1 between their end points, so clamping them would
    // break these two checks.
    EXPECT_LT(preset->EaseInBack.Evaluate(0.2f), 0.0f);
    EXPECT_GT(preset->EaseOutBack.Evaluate(0.8f), 1.0f);
}

}  // namespace
