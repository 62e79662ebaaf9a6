/*
 * Tests scene switching without scene files: a loader given to SceneManager fills the scenes in
 * code. The probes, the loader and the tests share one list of text events, so the order of
 * destroying, loading and waking can be compared as plain strings. LoadScene asks for a change,
 * and Tick carries it out at the end of the frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TextAsset.h"
#include "support/TempAssets.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Points at the events of the running fixture, since a Probe has no other way to reach them. It is
// null between tests.
std::vector<std::string>* g_log = nullptr;

class Probe : public Behaviour {
public:
    void Awake() override {
        // Everything the loader made exists before the first Awake.
        if (g_log) g_log->push_back("Awake " + name() + " sees " + std::to_string(gameObject()->scene().rootCount()));
    }
    void OnDestroy() override {
        if (g_log) g_log->push_back("OnDestroy " + name());
    }
};

class SceneManagerTest : public TestWorld {
protected:
    SceneManagerTest() {
        g_log = &events;
        SceneManager::SetBuildList({"boot", "title", "stage"});
        SceneManager::SetLoader([this](Scene scene, int index, std::string& error) {
            events.push_back("load " + scene.name());
            // Fails after an object already exists, which gives the failed load something to clean
            // up.
            if (index == 2 && failStage) {
                Make("half")->AddComponent<Probe>();
                error = "bad file";
                return false;
            }
            for (int i = 0; i < 2; ++i) Make(scene.name() + std::to_string(i))->AddComponent<Probe>();
            return true;
        });
    }
    // The events member is destroyed before the TestWorld base, so a Probe that dies with the
    // world must find null here instead of a dead list.
    ~SceneManagerTest() override { g_log = nullptr; }

    std::vector<std::string> events;
    bool failStage = false;
};

TEST_F(SceneManagerTest, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
    GameObject* keeper = Make("keeper");
    keeper->AddComponent<Probe>();
    Object::DontDestroyOnLoad(keeper);
    GameObject* temp = Make("temp");
    temp->AddComponent<Probe>();
    Ref<GameObject> tempRef(temp), keeperRef(keeper);
    events.clear();

    int loadedIndex = -1;
    SceneManager::sceneLoaded().Add([&](Scene s, LoadSceneMode) { loadedIndex = s.buildIndex(); });
    SceneManager::LoadScene(1);
    EXPECT_TRUE(events.empty()) << "nothing happens before the end of the frame";
    Tick();
    // The old scene is torn down before the loader runs. Both Awake lines see 2 roots; waking
    // objects as they are made would give 1 for title0. The keeper adds no line and is not counted
    // as a root.
    EXPECT_EQ(events, (std::vector<std::string>{"OnDestroy temp", "load title", "Awake title0 sees 2",
                                                "Awake title1 sees 2"}));
    EXPECT_FALSE(tempRef);
    EXPECT_TRUE(keeperRef);
    EXPECT_EQ(loadedIndex, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "title");
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneManagerTest, FailedLoadLeavesNothingHalfLoadedAndReportsIt) {
    failStage = true;
    SceneManager::LoadScene("stage");
    Tick();
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
    EXPECT_EQ(engine().lifecycle().count(), 0u);
    EXPECT_TRUE(log().Contains("bad file"));
    // No Awake ran for the half-made object.
    for (const auto& e : events) EXPECT_EQ(e.find("Awake"), std::string::npos) << e;
}

TEST_F(SceneManagerTest, ReplacingTheScenesForgetsCachedAssetsNothingHolds) {
    testing_support::TempAssets assets("scene-assets");
    for (const char* name : {"kept", "dropped", "additive"}) assets.Write(std::string("Notes/") + name + ".txt", name);
    std::shared_ptr<TextAsset> kept = Resources::Load<TextAsset>("Notes/kept");
    // The shared_ptr that Load returns is a temporary, so after this line the cache alone keeps
    // the asset alive.
    std::weak_ptr<TextAsset> dropped = Resources::Load<TextAsset>("Notes/dropped");
    ASSERT_TRUE(kept);
    ASSERT_FALSE(dropped.expired()) << "the cache holds it";

    SceneManager::LoadScene(1);
    Tick();
    EXPECT_TRUE(dropped.expired()) << "no process-long cache of what the old scene used";
    EXPECT_EQ(Resources::Load<TextAsset>("Notes/kept"), kept) << "an asset still in use stays the same object";
    EXPECT_EQ(Resources::Load<TextAsset>("Notes/dropped")->text(), "dropped") << "and a dropped one loads again";

    std::weak_ptr<TextAsset> additive = Resources::Load<TextAsset>("Notes/additive");
    SceneManager::LoadScene(2, LoadSceneMode::Additive);
    Tick();
    EXPECT_FALSE(additive.expired()) << "adding a scene keeps the cache";
}

TEST_F(SceneManagerTest, UnknownScenesAreRefused) {
    SceneManager::LoadScene(7);
    SceneManager::LoadScene("nowhere");
    Tick();
    // One error for each call: index 7 lies outside 0 to 2, and nowhere is not in the build list.
    EXPECT_EQ(log().Count(LogType::Error), 2u);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
}

}  // namespace
