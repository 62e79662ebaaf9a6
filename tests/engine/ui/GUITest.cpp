/*
 * Drives an immediate-mode label through whole engine frames and checks what the GUI command list
 * holds afterwards: the overlay issues its label from OnGUI, Tick runs the frames, and the tests
 * read the result through GUI::labels().
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/ui/GUI.h"
#include "engine/ui/IOnGUI.h"
#include "UiFixture.h"

using namespace engine;

namespace {

class Overlay : public Behaviour, public IOnGUI {
public:
    int passes = 0;
    void OnGUI() override {
        ++passes;
        GUIStyle style;
        style.fontSize = 25;
        style.fontStyle = FontStyle::Bold;
        style.normal.textColor = Color::yellow();
        GUI::SetColor(Color(1, 1, 1, 0.5f));
        GUI::Label(Rect(15, 15, 72, 25), "[FPS] " + std::to_string(Time::frameCount()), style);
    }
};

class GUITest : public ui_test::UiFixture {};

TEST_F(GUITest, LabelsOfTheFrameAreCollectedOncePerFrame) {
    auto* overlay = Make("Overlay")->AddComponent<Overlay>();
    Tick(3);
    EXPECT_EQ(overlay->passes, 3);
    // Three frames issued three labels, yet one remains, because the list holds the latest frame
    // and not a running total.
    ASSERT_EQ(GUI::labels().size(), 1u);
    const GUILabelCommand& label = GUI::labels()[0];
    EXPECT_EQ(label.text, "[FPS] 3");
    EXPECT_EQ(label.position, Rect(15, 15, 72, 25));
    EXPECT_EQ(label.style.fontSize, 25);
    // The style's yellow is multiplied by the GUI colour, white at half alpha, so the hue stays
    // and the alpha becomes 1 * 0.5 = 0.5.
    EXPECT_EQ(label.color, Color(1, 235.0f / 255.0f, 4.0f / 255.0f, 0.5f));

    overlay->SetEnabled(false);
    Tick();
    EXPECT_TRUE(GUI::labels().empty());
    EXPECT_EQ(overlay->passes, 3);
}

TEST_F(GUITest, LabelsOutsideThePassAreRefused) {
    GUI::Label(Rect(0, 0, 10, 10), "x");
    EXPECT_TRUE(GUI::labels().empty());
    EXPECT_TRUE(log().Contains("only be called from OnGUI"));
}

}  // namespace
