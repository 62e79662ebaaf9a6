// The gallery's frame without a window: pages open by key and by click, each
// builds its scene without errors and takes the previous one away.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "gallery/Gallery.h"
#include "gallery/Page.h"
#include "support/GalleryFixture.h"

using namespace engine;

namespace {

// Drives the gallery frame through its three ways of changing page: a direct Show, the arrow keys
// and a click on the list. After each change the tests compare the frame's current index, the name
// of the active scene, or both, with the page list. This works because a page's scene carries the
// page's name. Ticks must follow a Show or a key event before the result is read.
class GalleryTest : public testing_support::GalleryFixture {
protected:
    std::string Open() const { return SceneManager::GetActiveScene().name(); }

    // Press and release each get a frame of their own, so the next Key call starts with the key up
    // and counts as a new press.
    void Key(KeyCode key) {
        Input::Feed().PressKey(key);
        Tick();
        Input::Feed().ReleaseKey(key);
        Tick();
    }
};

TEST_F(GalleryTest, EveryPageBuildsWithoutErrorsAndReplacesThePreviousOne) {
    const auto& pages = gallery::Pages::All();
    ASSERT_FALSE(pages.empty());
    // The second round also covers going from the last page back to the first, and building each
    // page again after it was taken away once.
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE(pages[i].name);
            frame->Show(static_cast<int>(i));
            Tick(90);
            EXPECT_EQ(Open(), pages[i].name);
            // Nothing of the page before is left: one scene, and no camera but the
            // page's own (a page of UI alone has none).
            EXPECT_EQ(SceneManager::sceneCount(), 1);
            EXPECT_LE(Camera::allCamerasCount(), 1);
            for (Camera* camera : Camera::allCameras()) {
                EXPECT_EQ(camera->gameObject()->scene(), SceneManager::GetActiveScene());
            }
            EXPECT_EQ(log().Count(LogType::Error) + log().Count(LogType::Exception), 0u)
                << (log().lines().empty() ? "" : log().lines().front().text);
        }
    }
}

TEST_F(GalleryTest, TheArrowKeysStepThroughThePagesAndWrapAround) {
    const int count = static_cast<int>(gallery::Pages::All().size());
    frame->Show(0);
    Tick();
    Key(KeyCode::DownArrow);
    // The remainder keeps the expected index right for a short list: with a single page, 1 % 1 is
    // 0, the page already open.
    EXPECT_EQ(frame->current(), 1 % count);
    Key(KeyCode::RightArrow);
    EXPECT_EQ(frame->current(), 2 % count);
    EXPECT_EQ(Open(), gallery::Pages::All()[static_cast<std::size_t>(2 % count)].name);
    frame->Show(0);
    Tick();
    Key(KeyCode::UpArrow);
    EXPECT_EQ(frame->current(), count - 1);
    EXPECT_EQ(Open(), gallery::Pages::All().back().name);
    Key(KeyCode::LeftArrow);
    // One step back from count - 1. Adding count before the remainder avoids a negative index: 5
    // pages give 8 % 5 = 3, and a single page gives 0 where count - 2 would be -1.
    EXPECT_EQ(frame->current(), (2 * count - 2) % count);
}

TEST_F(GalleryTest, AClickOnThePageListOpensThatPage) {
    frame->Show(0);
    Tick();
    const int last = static_cast<int>(gallery::Pages::All().size()) - 1;
    GameObject* row = GameObject::Find(gallery::Pages::All().back().name);
    ASSERT_NE(row, nullptr);
    ClickAt(Centre(row));
    EXPECT_EQ(frame->current(), last);
    EXPECT_EQ(Open(), gallery::Pages::All().back().name);
}

}  // namespace
