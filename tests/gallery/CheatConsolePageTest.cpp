// The cheat-console page as a visitor uses it: the panel shown inside the
// page answers clicks, and the console goes with the page.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIScreen.h"
#include "gallery/Gallery.h"
#include "gallery/Page.h"
#include "support/ScratchDataDir.h"
#include "support/GalleryFixture.h"

using namespace engine;

namespace {

class CheatConsolePageTest : public testing_support::GalleryFixture {
protected:
    void Open(const std::string& name) {
        frame->Show(gallery::Pages::IndexOf(name));
        Tick(10);
    }

    // The live object whose name begins with `name`: the row or tab whose label reads `text`, or a child of it.
    static GameObject* Part(const std::string& text, const std::string& name) {
        for (TextLabel* label : Object::FindObjectsOfType<TextLabel>()) {
            if (label->text() != text || label->gameObject()->IsDestroyPending()) continue;
            Transform* owner = label->transform()->parent();
            if (owner == nullptr) continue;
            if (owner->gameObject()->name().rfind(name, 0) == 0) return owner->gameObject();
            for (Transform* child : owner->children()) {
                if (child->gameObject()->name() == name) return child->gameObject();
            }
        }
        return nullptr;
    }

    static bool Shows(const std::string& part) {
        for (TextLabel* label : Object::FindObjectsOfType<TextLabel>()) {
            if (!label->gameObject()->IsDestroyPending() && label->text().find(part) != std::string::npos) return true;
        }
        return false;
    }

    void Click(GameObject* target) {
        ASSERT_NE(target, nullptr);
        ClickAt(Centre(target));
    }

    testing_support::ScratchDataDir data{"gallery-cheats"};
};

TEST_F(CheatConsolePageTest, RowsAndTabsAnswerClicksAndTheConsoleGoesWithThePage) {
    Open("cheat-console");
    EXPECT_TRUE(Shows("(press a row's button)"));
    Click(Part("Say hello", "Execute"));
    EXPECT_TRUE(Shows("Say hello()"));

    // Another tab: its rows, a label giving none shows "None"; the tab is saved.
    Click(Part("World", "CheatGroupButton"));
    EXPECT_NE(Part("Night", "Execute"), nullptr);
    EXPECT_TRUE(Shows("None"));
    EXPECT_EQ(Part("Say hello", "Execute"), nullptr);
    Tick(15);  // the read-out follows five times a second
    EXPECT_TRUE(Shows("\"_lastSelectGroupIndex\": 2"));

    // Leaving the page takes the console away; coming back makes a new one
    // (on the saved tab) without a word in the log.
    Open("fade");
    EXPECT_EQ(GameObject::Find("[CheatManager]"), nullptr);
    Open("cheat-console");
    EXPECT_NE(Part("Night", "Execute"), nullptr);
    EXPECT_EQ(log().Count(LogType::Error) + log().Count(LogType::Warning), 0u)
        << (log().lines().empty() ? "" : log().lines().front().text);
}

}  // namespace
