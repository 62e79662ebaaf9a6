/*
 * Follows the loop around the rounds: boot starts the services and opens the title, the title
 * shows the stored stage, and the play button loads that stage's scene. The fixture gives each
 * test its own data directory for stored progress and swaps scene loading for a recorder, so tests
 * compare build indices and no scene is opened. Preferences, the scene manager and the services
 * are process-wide, so TearDown has to put them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Nimbrel/Util/SimpleTM/Scripts/SimpleToastMessageView.h"
#include "Scripts/PlayButton.h"
#include "Scripts/SceneChanger.h"
#include "Scripts/StageTxt.h"
#include "Scripts/StoredProgress.h"
#include "engine/core/DataPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/TextLabel.h"
#include "ostrel/Navigator/GlobalNavigator.h"
#include "ostrel/ResolutionChecker.h"
#include "support/TestWorld.h"
#include "tests/Scripts/SceneFields.h"

using namespace engine;
using scripts_test::AssignFields;

namespace {

class SceneLoopTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        // The directory carries the test's name, and it is wiped first so that leftovers of an
        // aborted run are not read as progress.
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("ringaway_scene_loop_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        DataPath::Set(dataDir_);
        // Must follow DataPath::Set: the reload drops values held in memory and reads from the
        // new, empty directory.
        PlayerPrefs::Reload();
        // The notice is shown once per run and all tests here share one process, so the memory of
        // having shown it is cleared.
        StoredProgress::ForgetDamageNotice();
        SceneManager::SetBuildList({"boot", "title", "stage1", "stage2", "stage3"});
        // Notes the requested index and reports success in place of a real load.
        SceneManager::SetLoader([this](Scene, int buildIndex, std::string&) {
            loaded.push_back(buildIndex);
            return true;
        });
    }

    void TearDown() override {
        // The boot scene sets up the process-wide services.
        Ostrel::Common::Navigator::GlobalNavigator::Release();
        Ostrel::Common::ResolutionChecker::Release();
        Analytics::Reset();
        SceneManager::SetLoader(nullptr);
        SceneManager::SetBuildList({});
        DataPath::Reset();
        // Reloaded after the path is reset, so that this test's values do not stay in memory.
        PlayerPrefs::Reload();
        std::error_code ec;
        // The overload with an error code does not throw, so a failed cleanup cannot break the
        // teardown.
        std::filesystem::remove_all(dataDir_, ec);
    }

    std::vector<int> loaded;
    std::filesystem::path dataDir_;
};

TEST_F(SceneLoopTest, TitleShowsStoredStageAndPlayLoadsItsSceneASecondLater) {
    struct Case {
        int stored;  // 0: nothing stored
        const char* label;
        int scene;
    };
    // The three stage scenes sit at indices 2 to 4 and repeat, with index 2 + stage % 3: stage 2
    // gives 4, stage 3 gives 2 and stage 4 gives 3. With nothing stored the title counts as stage
    // 1, hence 3.
    const Case cases[] = {{0, "Stage 1", 3}, {2, "Stage 2", 4}, {3, "Stage 3", 2}, {4, "Stage 4", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        loaded.clear();
        // The case with nothing stored writes no key, so it has to come first, while the
        // preferences are still empty.
        if (c.stored > 0) PlayerPrefs::SetInt(StoredProgress::STAGE_KEY, c.stored);
        auto* label = Make("Label")->AddComponent<TextLabel>();
        GameObject* cover = Make("Cover");
        GameObject* buttonGo = Make("Play");
        // Inactive until `_go` is assigned, so the button does not start up without its cover.
        buttonGo->SetActive(false);
        auto* button = buttonGo->AddComponent<PlayButton>();
        AssignFields(button, {}, {{"_go", cover}});
        buttonGo->SetActive(true);
        auto* txt = Make("StageTxt")->AddComponent<StageTxt>();
        AssignFields(txt, {}, {{"_tmp", label}});
        Tick();
        EXPECT_EQ(label->text(), c.label);
        EXPECT_FALSE(cover->activeSelf());

        button->OnClickButton();
        EXPECT_TRUE(cover->activeSelf());
        // 0.95 s and then 0.1 s more enclose the one-second delay: no load before it, exactly one
        // after.
        TickFor(0.95);
        EXPECT_TRUE(loaded.empty());
        TickFor(0.1);
        EXPECT_EQ(loaded, std::vector<int>{c.scene});
    }
}

TEST_F(SceneLoopTest, TheTitleSaysOncePerRunThatDamagedProgressStartsAtStageOne) {
    using Velmora::Util::STM::SimpleToastMessageView;
    // Stands for one visit to the title: a new label and StageTxt, one frame to fill the text, and
    // the text as the result.
    auto title = [&] {
        auto* label = Make("Label")->AddComponent<TextLabel>();
        auto* txt = Make("StageTxt")->AddComponent<StageTxt>();
        AssignFields(txt, {}, {{"_tmp", label}});
        Tick();
        return label->text();
    };
    // A first launch has nothing to read: no toast.
    EXPECT_EQ(title(), "Stage 1");
    EXPECT_EQ(Object::FindObjectOfType<SimpleToastMessageView>(), nullptr);

    std::ofstream(dataDir_ / "prefs.json") << "{\"Stage\": 3,";  // cut short
    // The broken file counts only once it is read again; the title then falls back to stage 1 and
    // raises the toast.
    PlayerPrefs::Reload();
    EXPECT_EQ(title(), "Stage 1");
    auto* view = Object::FindObjectOfType<SimpleToastMessageView>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->itemView()->IsShowing());
    EXPECT_EQ(view->itemView()->GetComponentInChildren<TextLabel>()->text(), StoredProgress::DAMAGE_NOTICE);
    TickFor(3.0);
    EXPECT_FALSE(view->itemView()->IsShowing());
    EXPECT_EQ(title(), "Stage 1");  // back at the title in the same run: not again
    EXPECT_FALSE(view->itemView()->IsShowing());
}

TEST_F(SceneLoopTest, BootStartsServicesTwiceAndOpensTheTitle) {
    Analytics::Reset();
    // The second round boots with the services already running, as when the game returns to boot
    // after a round, and must still open the title, index 1.
    for (int round = 0; round < 2; ++round) {
        loaded.clear();
        Make("Boot")->AddComponent<SceneChanger>();
        Tick(2);
        EXPECT_TRUE(Analytics::IsInitialized());
        EXPECT_EQ(loaded, std::vector<int>{1});
    }
}

}  // namespace
