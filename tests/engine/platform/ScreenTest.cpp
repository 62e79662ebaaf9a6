/*
 * Checks the screen's size, orientation, safe area and dpi, and that Screen, UIScreen and
 * RenderSurface agree whether Screen or UIScreen set the values. These values are static, so the
 * fixture's destructor resets them; the first test relies on that when it expects the default 720
 * by 1280 at its start.
 */
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/render/RenderSurface.h"
#include "engine/ui/UIScreen.h"

using namespace engine;

namespace {

class ScreenTest : public ::testing::Test {
protected:
    ~ScreenTest() override { Screen::Reset(); }
};

TEST_F(ScreenTest, SizeOrientationAndSafeArea) {
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);
    // Sizes below 1 are raised to 1, which keeps a width-to-height ratio defined.
    Screen::SetSize(0, -5);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);

    Screen::SetSize(450, 800);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 450, 800));
    EXPECT_EQ(Screen::currentResolution().width, 450);

    Screen::SetSafeArea(Rect(0, 40, 450, 700));
    EXPECT_EQ(Screen::safeArea(), Rect(0, 40, 450, 700));
    // A smaller screen clips the safe area; the whole screen once reset.
    Screen::SetSize(800, 450);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    // The area starts at y = 40 and the new height is 450, so 450 - 40 = 410 remains of the 700.
    EXPECT_EQ(Screen::safeArea(), Rect(0, 40, 450, 410));
    Screen::ResetSafeArea();
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 800, 450));
}

// The screen, the UI and rendering read one surface, whoever sets it.
TEST_F(ScreenTest, ScreenUiAndRenderingShareOneSurface) {
    Screen::SetSize(450, 800);
    EXPECT_EQ(UIScreen::width(), 450);
    EXPECT_EQ(RenderSurface::height(), 800);
    UIScreen::SetSize(1080, 0);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::currentResolution().height, 1);
    EXPECT_EQ(RenderSurface::height(), 1);
    UIScreen::SetDpi(320.0f);
    EXPECT_EQ(Screen::dpi(), 320.0f);
    // A negative dpi is stored as 0.
    Screen::SetDpi(-1.0f);
    EXPECT_EQ(RenderSurface::dpi(), 0.0f);
    EXPECT_EQ(UIScreen::dpi(), 0.0f);

    Screen::SetDpi(160.0f);
    Screen::Reset();
    EXPECT_EQ(RenderSurface::width(), 720);
    EXPECT_EQ(RenderSurface::height(), 1280);
    EXPECT_EQ(RenderSurface::dpi(), 0.0f);
}

}  // namespace
