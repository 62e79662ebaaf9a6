/*
 * Runs the loading cover and the toast message through their static entry points, with the shipped
 * resources and with temporary roots that lack some of them. Time moves only through Tick, at 1/16
 * s a frame, and callbacks append to a shared list so that their order can be compared. Without
 * resources the two differ: the loading calls still run their callbacks, while a toast drops them
 * and logs an error.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Nimbrel/Util/SimpleLoading/Scripts/SimpleLoading.h"
#include "Nimbrel/Util/SimpleTM/Scripts/SimpleToastMessage.h"
#include "engine/core/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiFixture.h"
#include "support/TempAssets.h"

using Velmora::Util::SimpleLoading;
using Velmora::Util::STM::SimpleToastMessage;

namespace {

// A file of the shipped resources (read before a test root replaces them).
std::string Shipped(const std::string& relative) {
    // The root is remembered on the first call, so that call must come before a TempAssets
    // redirects the resources; later calls still read the shipped files. A file that cannot be
    // opened yields an empty string.
    static const std::filesystem::path root = engine::Resources::Root();
    std::ifstream in(root / "resources" / relative, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// On the shipped template and settings; frames of 1/16 s.
class LoadingAndToastTest : public ui_test::UiFixture {
protected:
    LoadingAndToastTest() : UiFixture(0.0625) {}
    // Holds the callbacks' names in the order they ran.
    std::vector<std::string> calls;
};

TEST_F(LoadingAndToastTest, TheShippedLoadingCoverFadesAndOutlivesASceneLoad) {
    EXPECT_FALSE(SimpleLoading::IsVisibleFullOfScreen());
    Velmora::Util::SimpleLoadingView* view = SimpleLoading::View();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(log().lines().empty());
    SimpleLoading::ShowPartsOfScreen();
    EXPECT_TRUE(SimpleLoading::IsVisiblePartsOfScreen());
    // Showing the full cover takes the partial one down at once, before any frame has passed.
    SimpleLoading::ShowFullOfScreen([this] { calls.push_back("shown"); });
    EXPECT_FALSE(SimpleLoading::IsVisiblePartsOfScreen());
    Tick(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"shown"}));
    // The view belongs to the persistent scene instead of the current one, so that unloading the
    // current scene does not destroy it.
    EXPECT_EQ(view->gameObject()->scene().handle(), engine().scenes().PersistentHandle());
    EXPECT_EQ(SimpleLoading::View(), view);
    EXPECT_TRUE(SimpleLoading::IsVisibleFullOfScreen());
    SimpleLoading::HideFullOfScreen([this] { calls.push_back("hidden"); });
    Tick(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"shown", "hidden"}));
}

TEST_F(LoadingAndToastTest, WithoutTheTemplateFadesCallBackAtOnce) {
    testing_support::TempAssets assets("no-loading");
    SimpleLoading::ShowFullOfScreen([this] { calls.push_back("show"); });
    SimpleLoading::HideFullOfScreen([this] { calls.push_back("hide"); });
    SimpleLoading::ShowPartsOfScreen();
    // No Tick has run, so both callbacks came from inside the calls. Code waiting on a fade
    // therefore goes on even when there is no view.
    EXPECT_EQ(calls, (std::vector<std::string>{"show", "hide"}));
    EXPECT_FALSE(SimpleLoading::IsVisibleFullOfScreen());
    EXPECT_FALSE(SimpleLoading::IsVisiblePartsOfScreen());
    EXPECT_TRUE(log().Contains("[SimpleLoading.InitView] 뷰 프리팹을 로드하지 못했습니다."));
}

TEST_F(LoadingAndToastTest, WithoutSettingsTheCoverFadesInAQuarterSecond) {
    const std::string tpl = Shipped("SimpleLoadingView.json");
    // An empty template would make the test fail later for an unrelated reason.
    ASSERT_FALSE(tpl.empty());
    testing_support::TempAssets assets("loading-no-settings");
    assets.Write("SimpleLoadingView.json", tpl);
    for (const char* picture : {"UI/Rounded.png", "UI/Rounded.sprite.json", "UI/Arrow.png"}) {
        assets.Write(picture, Shipped(picture));
    }
    SimpleLoading::ShowFullOfScreen([this] { calls.push_back("shown"); });
    // Three frames are 0.1875 s, just short of the fade; the fourth reaches 0.25 s.
    Tick(3);
    EXPECT_TRUE(calls.empty());
    Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"shown"}));
    // Absent settings are a normal case and leave no message, unlike an absent template.
    EXPECT_FALSE(log().Contains("SimpleLoading"));
}

TEST_F(LoadingAndToastTest, TheShippedToastShowsOneMessageAtATime) {
    SimpleToastMessage::Show("", [this] { calls.push_back("empty"); });  // ignored
    Velmora::Util::STM::SimpleToastMessageView* view = SimpleToastMessage::View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetComponent<engine::Canvas>()->sortingOrder(), 20);
    SimpleToastMessage::Show("first", [this] { calls.push_back("first"); });
    Tick(2);
    // This replaces "first" after 0.125 s, so the first callback never runs.
    SimpleToastMessage::Show("second", [this] { calls.push_back("second"); });
    auto* item = view->itemView();
    Tick(4);  // 0.25 s: risen in
    EXPECT_EQ(item->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
    EXPECT_EQ(item->GetComponentInChildren<engine::TextLabel>()->text(), "second");
    // Another 2.5 s is enough for the toast to stay and fade out, after which its callback runs.
    Tick(40);
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
    EXPECT_EQ(item->GetComponent<engine::CanvasGroup>()->alpha(), 0.0f);
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(LoadingAndToastTest, WithoutToastSettingsNothingShowsAndEachShowSaysSo) {
    testing_support::TempAssets assets("no-toast");
    SimpleToastMessage::Show("one", [this] { calls.push_back("one"); });
    SimpleToastMessage::Show("two", [this] { calls.push_back("two"); });
    Tick(50);
    EXPECT_TRUE(calls.empty());
    // Each Show tries again and logs its own error, so a failed start is not remembered silently.
    EXPECT_EQ(log().Count(engine::LogType::Error), 2u);
    EXPECT_TRUE(log().Contains("[SimpleToastMessage.Init] 셋팅 파일을 로드하지 못했습니다."));
}

}  // namespace
