/*
 * Drives the loading and toast views directly, on small UI trees built in SetUp, and compares
 * alpha, position, rotation and callbacks frame by frame. The frame lengths divide the fade times
 * exactly, so the expected values can be tested without a tolerance in most places. Much of the
 * attention goes to callbacks: which are called when a fade is interrupted, which are dropped, and
 * what happens when one starts the next animation. A loading fade that is cut short still calls
 * back, while a replaced toast does not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Nimbrel/Util/SimpleLoading/Scripts/SimpleLoadingView.h"
#include "Nimbrel/Util/SimpleTM/Scripts/SimpleToastMessageItemView.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiFixture.h"

using engine::Vector2;
using Velmora::Util::SimpleLoadingSettings;
using Velmora::Util::SimpleLoadingView;
using Velmora::Util::STM::SimpleToastMessageItemView;

namespace {

// Frames of 1/16 s: a 0.25 s fade is four frames.
class LoadingViewTest : public ui_test::UiFixture {
protected:
    LoadingViewTest() : UiFixture(0.0625) {}
    // The view gets its screens here but no settings; each test calls Init itself, with settings
    // or with null.
    void SetUp() override {
        canvas = MakeCanvas();
        full = Screen("Full");
        parts = Screen("Parts");
        view = Make("Loading")->AddComponent<SimpleLoadingView>();
        view->SetScreens(full, parts);
    }
    // Builds one cover: a root stretched over the canvas with the group and dimming image on it,
    // and a 64 by 64 icon as its child. The returned references point at the live objects, so the
    // tests see what the view changes.
    SimpleLoadingView::ScreenInfo Screen(const std::string& name) {
        SimpleLoadingView::ScreenInfo info;
        auto* root = MakeRect(name, canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        info.Self = engine::Ref<engine::GameObject>(root->gameObject());
        info.CanvasGroup = engine::Ref<engine::CanvasGroup>(root->gameObject()->AddComponent<engine::CanvasGroup>());
        info.Dimd = engine::Ref<engine::Image>(root->gameObject()->AddComponent<engine::Image>());
        auto* icon = MakeWith<engine::Image>(name + "Icon", root, {0, 0}, {64, 64});
        info.Thumbnail = engine::Ref<engine::Image>(icon);
        info.ThumbnailRtf = engine::Ref<engine::RectTransform>(icon->rectTransform());
        return info;
    }
    SimpleLoadingView::Action Note(std::string what) {
        // The text is captured by value because the callback may run long after Note has returned.
        return [this, what] { calls.push_back(what); };
    }
    float Alpha() const { return full.CanvasGroup->alpha(); }

    engine::RectTransform* canvas = nullptr;
    SimpleLoadingView::ScreenInfo full, parts;
    SimpleLoadingView* view = nullptr;
    std::vector<std::string> calls;
};

TEST_F(LoadingViewTest, WithoutSettingsTheFullCoverFadesInAQuarterSecond) {
    view->Init(nullptr);
    EXPECT_FALSE(full.Self->activeSelf());
    EXPECT_FALSE(full.Thumbnail->gameObject()->activeSelf());  // no thumbnail picture
    // There is nothing to fade, so the callback runs inside the call.
    view->HideFullOfScreen(Note("hide while hidden"));
    EXPECT_EQ(calls, (std::vector<std::string>{"hide while hidden"}));

    view->ShowFullOfScreen(Note("shown"));
    EXPECT_TRUE(full.Self->activeSelf());
    // The first sample is taken before any frame, which shows that the fade starts from 0.
    std::vector<float> alphas{Alpha()};
    for (int i = 0; i < 4; ++i) {
        Tick();
        alphas.push_back(Alpha());
    }
    EXPECT_EQ(alphas, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(calls.back(), "shown");
    view->ShowFullOfScreen(Note("again"));  // already up: called at once
    EXPECT_EQ(calls.back(), "again");
}

TEST_F(LoadingViewTest, AHideDuringTheShowFadesFromTheAlphaReached) {
    view->Init(nullptr);
    view->ShowFullOfScreen(Note("show"));
    Tick(2);
    ASSERT_EQ(Alpha(), 0.5f);
    // Interrupting the show calls its callback straight away, so a caller waiting for it is not
    // left hanging.
    view->HideFullOfScreen(Note("hide"));
    EXPECT_EQ(calls, (std::vector<std::string>{"show"}));  // at the interruption
    EXPECT_EQ(Alpha(), 0.5f);
    Tick();
    // The hide takes its full 0.25 s from the alpha reached: 0.5 over four frames is 0.125 a
    // frame.
    EXPECT_EQ(Alpha(), 0.375f);
    Tick(3);
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(full.Self->activeSelf());
    EXPECT_EQ(calls, (std::vector<std::string>{"show", "hide"}));
}

TEST_F(LoadingViewTest, ALoadingChainedOnALoadingKeepsItsCallback) {
    auto settings = std::make_shared<SimpleLoadingSettings>();
    // The first pass ends its fades in later frames, the second inside the calls themselves. Both
    // must keep the hide that was started from the show's callback, so clearing up after the show
    // must not wipe out the new fade.
    for (float seconds : {0.25f, 0.0f}) {
        SimpleLoadingSettings::FullOfScreen record;
        record.Duration_show = seconds;
        record.Duration_hide = seconds;
        settings->SetFullOfScreen(record);
        view->Init(settings);
        calls.clear();
        // Shown, then hidden from the show's own callback.
        view->ShowFullOfScreen([this] { view->HideFullOfScreen(Note("hidden")); });
        // Two fades of four frames fit into ten.
        Tick(10);
        EXPECT_EQ(calls, (std::vector<std::string>{"hidden"})) << seconds;
        EXPECT_FALSE(view->IsVisibleFullOfScreen());
    }
    // A 0 s show whose callback starts a slow hide: that hide can still be interrupted.
    SimpleLoadingSettings::FullOfScreen record;
    record.Duration_show = 0.0f;
    record.Duration_hide = 0.25f;
    // Init is not called again: the view reads the new durations through the shared settings when
    // a fade starts.
    settings->SetFullOfScreen(record);
    calls.clear();
    view->ShowFullOfScreen([this] { view->HideFullOfScreen(Note("hide")); });
    Tick();
    view->ShowFullOfScreen(Note("show"));  // its 0 s fade ends as it is set up; then the hide is called back
    EXPECT_EQ(calls, (std::vector<std::string>{"show", "hide"}));
    Tick(10);
    // The interrupted hide has already called back and must not do so a second time.
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(LoadingViewTest, PartialCoverTurnsItsIconAndGivesWayToTheFullOne) {
    auto settings = std::make_shared<SimpleLoadingSettings>();
    SimpleLoadingSettings::PartsOfScreen record;
    record.DirectingSpeed = 0.5f;  // half a turn per second, clockwise
    record.DimdColor = engine::Color(0, 0, 0, 0.25f);
    settings->SetPartsOfScreen(record);
    view->Init(settings);
    EXPECT_EQ(parts.Dimd->color().a, 0.25f);
    view->ShowPartsOfScreen();
    EXPECT_TRUE(parts.Self->activeSelf());
    const float first = view->IconAngle();
    Tick(4);  // a quarter second: an eighth of a turn
    // Clockwise is negative: 0.25 s at half a turn per second is 45 degrees.
    EXPECT_FLOAT_EQ(view->IconAngle(), first - 45.0f);
    // The transform reports angles from 0 to 360, hence the added full turn.
    EXPECT_NEAR(parts.ThumbnailRtf->localEulerAngles().z, 360.0f + first - 45.0f, 1e-3f);

    view->ShowFullOfScreen(nullptr);  // hides the partial cover
    EXPECT_FALSE(view->IsVisiblePartsOfScreen());
    EXPECT_FALSE(parts.Self->activeSelf());
    // While the full cover is up, a request for the partial one is ignored.
    view->ShowPartsOfScreen();
    EXPECT_FALSE(view->IsVisiblePartsOfScreen());
    const float angle = view->IconAngle();
    Tick(3);
    // The icon turns only while its cover is visible.
    EXPECT_EQ(view->IconAngle(), angle);

    view->Init(nullptr);  // without settings: shown, but the icon stays
    view->HideFullOfScreen(nullptr);
    // Five frames let the 0.25 s hide finish, as the partial cover cannot show before that.
    Tick(5);
    view->ShowPartsOfScreen();
    Tick(5);
    EXPECT_TRUE(view->IsVisiblePartsOfScreen());
    EXPECT_EQ(view->IconAngle(), 0.0f);
    view->HidePartsOfScreen();
    EXPECT_FALSE(parts.Self->activeSelf());
}

// Frames of 1/4 s.
class ToastViewTest : public ui_test::UiFixture {
protected:
    ToastViewTest() : UiFixture(0.25) {}
    void SetUp() override {
        canvas = MakeCanvas();
        auto* self = MakeBox("Toast", canvas, {0, 0}, {400, 80});
        group = self->gameObject()->AddComponent<engine::CanvasGroup>();
        auto* bg = self->gameObject()->AddComponent<engine::Image>();
        label = MakeWith<engine::TextLabel>("Message", self, {0, 0}, {400, 80});
        item = self->gameObject()->AddComponent<SimpleToastMessageItemView>();
        // The view is handed its background, label, group and rectangle explicitly, before any
        // Show.
        item->SetParts(bg, label, group, self);
    }
    SimpleToastMessageItemView::Action Note(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
    // The cast relies on the toast having been built with a RectTransform.
    Vector2 At() const { return static_cast<engine::RectTransform*>(item->transform())->anchoredPosition(); }

    engine::RectTransform* canvas = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::TextLabel* label = nullptr;
    SimpleToastMessageItemView* item = nullptr;
    std::vector<std::string> calls;
};

TEST_F(ToastViewTest, RisesInStaysTwoSecondsAndRisesOutFading) {
    item->Show("Saved", Note("done"));
    EXPECT_EQ(label->text(), "Saved");
    EXPECT_EQ(At(), Vector2(0, 0));
    EXPECT_EQ(group->alpha(), 0.0f);
    struct Sample {
        int frames;
        Vector2 at;
        float alpha;
        bool done;
    };
    // Sampled at 0.25 s, 2.25 s and 2.5 s.
    for (const Sample& s : {Sample{1, {0, 50}, 1, false}, Sample{8, {0, 50}, 1, false}, Sample{1, {0, 120}, 0, true}}) {
        Tick(s.frames);
        EXPECT_EQ(At(), s.at) << s.frames;
        EXPECT_EQ(group->alpha(), s.alpha) << s.frames;
        EXPECT_EQ(!calls.empty(), s.done) << s.frames;
    }
    EXPECT_FALSE(item->IsShowing());
    EXPECT_EQ(calls, (std::vector<std::string>{"done"}));
}

TEST_F(ToastViewTest, ANewToastReplacesTheShownOneAndDropsItsCallback) {
    item->Show("first", Note("first"));
    Tick(3);
    // The first toast is 0.75 s old and standing still; its callback is dropped, not called early.
    item->Show("second", Note("second"));
    EXPECT_EQ(At(), Vector2(0, 0));  // from the bottom again
    Tick(20);
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
    EXPECT_EQ(label->text(), "second");
}

TEST_F(ToastViewTest, AQueueDrivenByCallbacksShowsEachToastOnceAndStaysStoppable) {
    std::vector<std::string> queue{"one", "two", "three"};
    // Held by reference in the callbacks it creates, so it has to live until the last toast has
    // ended. An empty queue ends the chain.
    std::function<void()> next = [&] {
        if (queue.empty()) return;
        // Copied before the erase, which would leave a reference to the front dangling; the
        // callback then keeps its own copy.
        const std::string message = queue.front();
        queue.erase(queue.begin());
        item->Show(message, [&, message] {
            calls.push_back(message);
            next();
        });
    };
    next();
    Tick(10);  // 2.5 s: the first ends and the second begins from its callback
    EXPECT_EQ(calls, (std::vector<std::string>{"one"}));
    // The ending toast must not clear the state of the one begun in its callback, or the second
    // could be neither seen as showing nor stopped.
    EXPECT_TRUE(item->IsShowing());
    EXPECT_EQ(label->text(), "two");
    // Two more toasts of 2.5 s each take exactly these 20 frames.
    Tick(20);
    EXPECT_EQ(calls, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_FALSE(item->IsShowing());
}

}  // namespace
