/*
 * Checks the log lines drawn on screen and the frame rate figures that are written into one of
 * them. Tests set a line's text through its handler, run a frame with Tick, and then search the
 * drawn labels by their full text. The printer is a singleton and the frame rate state is static,
 * so both reach beyond a single test: rows are looked up rather than assumed, and the fixtures put
 * shared settings back. The frame rate tests replace the real clock with one moved by hand, which
 * makes each rate exact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Nimbrel/Util/FrameHelper.h"
#include "Nimbrel/Util/ScreenLogPrinter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/ui/GUI.h"
#include "support/TestWorld.h"

namespace {

using Velmora::Util::FrameHelper;
using Velmora::Util::ScreenLogPrinter;

// The labels drawn for one line, by its text.
std::vector<engine::GUILabelCommand> Drawn(const std::string& text) {
    std::vector<engine::GUILabelCommand> found;
    for (const auto& label : engine::GUI::labels()) {
        if (label.text == text) found.push_back(label);
    }
    return found;
}

// The index decides both the row and the colour of a line. Lines from other tests may stand before
// it, so it is searched for; -1 means the key has no line.
int IndexOf(const ScreenLogPrinter& printer, const std::string& key) {
    const auto& handlers = printer.Handlers();
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        if (handlers[i]->Key() == key) return static_cast<int>(i);
    }
    return -1;
}

class ScreenLog : public testing_support::TestWorld {
protected:
    // Screen settings and the on/off switch are shared by all tests, so they are restored here
    // even when a test stops at a failed assertion.
    ~ScreenLog() override {
        engine::Screen::Reset();
        ScreenLogPrinter::Instance().SetUseDebugLogScreen(true);
    }
};

TEST_F(ScreenLog, DrawsEachLineOutlinedInTheColoursInTurn) {
    ScreenLogPrinter& printer = ScreenLogPrinter::Instance();
    // The addresses are kept while further lines are added, so a handler must not move when the
    // list grows.
    std::vector<ScreenLogPrinter::IPrinterHandler*> lines;
    for (int i = 0; i < 7; ++i) lines.push_back(&printer.GetPrinterHandler("ScreenLogLine" + std::to_string(i)));
    EXPECT_EQ(&printer.GetPrinterHandler("ScreenLogLine3"), lines[3]);
    EXPECT_NE(&printer.GetPrinterHandler("ScreenLogLine3 "), lines[3]);  // keyed by the text itself
    lines[2]->SetLog("hello");
    Tick();

    const float h = 1280.0f;
    for (int i = 0; i < 7; ++i) {
        const std::string key = "ScreenLogLine" + std::to_string(i);
        const std::string text = "[" + key + "] " + (i == 2 ? "hello" : "");
        auto drawn = Drawn(text);
        // A line is five labels: four black copies, each shifted by a shadow offset, and then the
        // coloured text, which comes last and so lies on top.
        ASSERT_EQ(drawn.size(), 5u) << text;
        const int index = IndexOf(printer, key);
        // At a height of 1280 the rows are 0.025 * 1280 = 32 pixels apart, so index 2 lies at 15 +
        // 64 = 79.
        const float y = 15.0f + 0.025f * h * static_cast<float>(index);
        for (int s = 0; s < 4; ++s) {
            EXPECT_EQ(drawn[s].color, engine::Color(0, 0, 0, 1));
            EXPECT_FLOAT_EQ(drawn[s].position.x, 15.0f + ScreenLogPrinter::_Printer::_shadowOffsets[s].x);
            EXPECT_FLOAT_EQ(drawn[s].position.y, y + ScreenLogPrinter::_Printer::_shadowOffsets[s].y);
        }
        EXPECT_EQ(drawn[4].color, ScreenLogPrinter::_Printer::_colors[index % 6]) << text;
        EXPECT_FLOAT_EQ(drawn[4].position.x, 15.0f);
        EXPECT_FLOAT_EQ(drawn[4].position.y, y);
        EXPECT_FLOAT_EQ(drawn[4].position.width, 72.0f);
        EXPECT_FLOAT_EQ(drawn[4].position.height, 0.02f * h);
        EXPECT_EQ(drawn[4].style.fontSize, 25);
        EXPECT_EQ(drawn[4].style.fontStyle, engine::FontStyle::Bold);
    }
    // The seventh line takes the colour of the first.
    EXPECT_EQ(Drawn("[ScreenLogLine6] ").back().color, Drawn("[ScreenLogLine0] ").back().color);
}

TEST_F(ScreenLog, TopMarginFollowsTheSafeArea) {
    ScreenLogPrinter& printer = ScreenLogPrinter::Instance();
    printer.GetPrinterHandler("ScreenLogSafe").SetLog("x");
    const int index = IndexOf(printer, "ScreenLogSafe");
    engine::Screen::SetSafeArea(engine::Rect(0, 40, 720, 1160));  // 80 pixels cut at the top
    Tick();
    // The safe area ends at 40 + 1160 = 1200 of 1280, which leaves 80 at the top; with the usual
    // margin of 15 the first row starts at 95.
    EXPECT_FLOAT_EQ(Drawn("[ScreenLogSafe] x").back().position.y, 95.0f + 0.025f * 1280.0f * index);
}

TEST_F(ScreenLog, SwitchingOffAndOnAgainBringsTheLinesBack) {
    ScreenLogPrinter& printer = ScreenLogPrinter::Instance();
    printer.GetPrinterHandler("ScreenLogToggle").SetLog("on");
    ASSERT_NE(printer.Printer(), nullptr);
    EXPECT_EQ(printer.Printer()->gameObject()->name(), "DISDebugScreenPrinter");
    printer.SetUseDebugLogScreen(false);
    Tick();
    EXPECT_EQ(printer.Printer(), nullptr);
    EXPECT_TRUE(Drawn("[ScreenLogToggle] on").empty());
    // The text is not set again: handlers and their logs stay with the singleton while the
    // component that draws them goes and comes back.
    printer.SetUseDebugLogScreen(true);
    Tick();
    EXPECT_NE(printer.Printer(), nullptr);
    EXPECT_EQ(Drawn("[ScreenLogToggle] on").size(), 5u);
}

// A clock the test moves by hand; the first frame spans one second since start-up.
class FrameRate : public testing_support::TestWorld {
protected:
    // The reset clears what an earlier test left in the static state. The clock reads clock_, so
    // no time passes between calls of Frame.
    FrameRate() {
        FrameHelper::Reset();
        FrameHelper::RemoveallOnChangeFrameListeners();
        engine::Time::SetRealtimeClock([this] { return clock_; });
    }
    ~FrameRate() override {
        FrameHelper::Reset();
        FrameHelper::RemoveallOnChangeFrameListeners();
    }
    // One frame that took `seconds` of real time.
    void Frame(double seconds) {
        // The clock moves before the tick, so this frame sees the whole step and its rate is 1 /
        // seconds.
        clock_ += seconds;
        Tick();
    }
    static std::string Line() { return ScreenLogPrinter::Instance().GetPrinterHandler("FPS").Log(); }

    double clock_ = 0.0;
};

TEST_F(FrameRate, WithoutAveragingTheLowFirstFrameStays) {
    // The steps are powers of two, so rates such as 64 and 32 are exact and can be compared for
    // equality.
    FrameHelper::Init(false, 0);
    Frame(1.0);
    EXPECT_EQ(FrameHelper::FPS(), 1.0f);
    Frame(1.0 / 64);
    Frame(1.0 / 32);
    EXPECT_EQ(FrameHelper::FPS(), 32.0f);
    EXPECT_EQ(FrameHelper::MinFPS(), 1.0f);
    EXPECT_EQ(FrameHelper::MaxFPS(), 64.0f);
    EXPECT_EQ(Line(), "MIN: 1,  MAX: 64,  FPS: 32");
    FrameHelper::Clear();
    // An empty range starts with the minimum at 300 and the maximum at 0, so the first ordinary
    // rate replaces both.
    EXPECT_EQ(FrameHelper::MinFPS(), 300.0f);
    EXPECT_FALSE(FrameHelper::ValidAvgFPS());
    FrameHelper::Init(false, 0);
    EXPECT_EQ(engine::Object::FindObjectsOfType<FrameHelper::_Comp>().size(), 1u);
}

TEST_F(FrameRate, TheFirstFullWindowResetsTheRangeAndMovesRaiseTheEvent) {
    std::vector<float> events;
    FrameHelper::AddOnChangeFrameListener([&events](float avg) { events.push_back(avg); });
    FrameHelper::Init(true, 4);
    Frame(1.0);
    Frame(1.0 / 64);
    Frame(1.0 / 64);
    EXPECT_FALSE(FrameHelper::ValidAvgFPS());
    EXPECT_EQ(FrameHelper::MinFPS(), 1.0f);
    Frame(1.0 / 64);  // the window is full
    EXPECT_TRUE(FrameHelper::ValidAvgFPS());
    EXPECT_EQ(FrameHelper::MinFPS(), 300.0f);
    EXPECT_EQ(FrameHelper::MaxFPS(), 0.0f);
    // The window holds 1, 64, 64 and 64, and 193 / 4 = 48.25. This first full average becomes the
    // reference for later moves and raises no event itself.
    EXPECT_EQ(FrameHelper::AvgFPS(), 48.25f);
    EXPECT_EQ(FrameHelper::OldAvgFPS(), 48.25f);
    EXPECT_EQ(Line(), "MIN: 300,  MAX: 0,  AVG: 48.2");  // 48.25 rounds half to even
    EXPECT_TRUE(events.empty());

    Frame(1.0 / 64);  // the slow frame leaves the window: 64
    EXPECT_EQ(events, (std::vector<float>{64.0f}));
    EXPECT_EQ(Line(), "MIN: 64,  MAX: 64,  AVG: 64");
    // Moves below one frame per second raise nothing; one or more does
    // (63.5, 63.5, 62.5, 61.5, 61 against the last raised average).
    const struct {
        double seconds;
        std::size_t events;
    } frames[] = {{1.0 / 62, 1}, {1.0 / 64, 1}, {1.0 / 60, 2}, {1.0 / 60, 3}, {1.0 / 60, 3}};
    // Moves are measured from the last raised average, not from the frame before. From 64, 63.5 is
    // too close and 62.5 raises; 61.5 is exactly one away and raises too; 61 is half a frame off
    // and does not.
    for (const auto& f : frames) {
        Frame(f.seconds);
        EXPECT_EQ(events.size(), f.events) << FrameHelper::AvgFPS();
    }
    EXPECT_EQ(FrameHelper::OldAvgFPS(), events.back());
}

TEST_F(FrameRate, FramesWithoutTimeAreSkipped) {
    FrameHelper::Init(true, 3);
    Frame(1.0);
    Frame(0.5);
    Frame(0.0);
    Frame(0.0);
    EXPECT_EQ(FrameHelper::FPS(), 2.0f);
    // The sum is divided by the full window even while places are empty: (1 + 2) / 3 = 1. The two
    // frames without time took no place, so the next real frame fills the window.
    EXPECT_EQ(FrameHelper::AvgFPS(), 1.0f);
    EXPECT_FALSE(FrameHelper::ValidAvgFPS());
    Frame(0.25);
    EXPECT_TRUE(FrameHelper::ValidAvgFPS());
    EXPECT_FLOAT_EQ(FrameHelper::AvgFPS(), 7.0f / 3.0f);
    EXPECT_EQ(Line(), "MIN: 300,  MAX: 0,  AVG: 2.3");
    Frame(0.0);
    Frame(0.5);
    EXPECT_EQ(FrameHelper::FPS(), 2.0f);
    EXPECT_EQ(Line(), "MIN: 2,  MAX: 2,  AVG: 2.7");
}

TEST_F(FrameRate, ALateInitStartsAveragingAndANewCountRebuildsTheWindow) {
    FrameHelper::Init(false, 0);
    Frame(1.0);
    Frame(0.5);
    // The window starts empty here: the rates 1 and 2 measured before do not count, and the
    // average of 3 comes from the two frames that follow, 2 and 4.
    FrameHelper::Init(true, 2);  // after the first frame
    Frame(0.5);
    EXPECT_FALSE(FrameHelper::ValidAvgFPS());
    Frame(0.25);
    EXPECT_TRUE(FrameHelper::ValidAvgFPS());
    EXPECT_EQ(FrameHelper::AvgFPS(), 3.0f);
    EXPECT_EQ(Line(), "MIN: 300,  MAX: 0,  AVG: 3");
    FrameHelper::Init(true, 3);
    Frame(0.25);
    EXPECT_FALSE(FrameHelper::ValidAvgFPS());
    EXPECT_NEAR(FrameHelper::AvgFPS(), 4.0f / 3.0f, 1e-6);
    FrameHelper::Init(false, 3);
    Frame(0.5);
    // The range was last reset when the window of two filled. The frames since then ran at 4 and
    // 2; neither the rebuilt window nor the change of mode cleared them.
    EXPECT_EQ(Line(), "MIN: 2,  MAX: 4,  FPS: 2");
}

TEST_F(FrameRate, HiddenTheLineStaysWithNothingAfterItsKey) {
    FrameHelper::Init(false, 0);
    FrameHelper::SetVisible(false);
    Frame(1.0);
    Frame(0.5);
    EXPECT_EQ(Line(), "");
    EXPECT_EQ(Drawn("[FPS] ").size(), 5u);
    FrameHelper::SetVisible(true);
    Frame(0.5);
    // The minimum of 1 comes from a frame that ran while the line was hidden, so hiding stops the
    // text but not the measuring.
    EXPECT_EQ(Drawn("[FPS] MIN: 1,  MAX: 2,  FPS: 2").size(), 5u);
}

TEST(FrameHelperText, NumbersAreRoundedToOneDecimalHalvesToEven) {
    // Whole results lose their decimal place, and 0.25 and 0.75 are exact halves that go to the
    // even digit, 0.2 and 0.8. The last value is the largest float, where multiplying by ten in
    // float would overflow.
    const struct {
        float value;
        const char* text;
    } cases[] = {{60.0f, "60"},   {59.94f, "59.9"}, {59.96f, "60"},  {0.25f, "0.2"},  {0.75f, "0.8"},
                 {300.0f, "300"}, {0.0f, "0"},      {1e-3f, "0"},    {3.4028235e38f, "3.4028234663852886e+38"}};
    for (const auto& c : cases) EXPECT_EQ(FrameHelper::Number(c.value), c.text) << c.value;
    EXPECT_EQ(FrameHelper::Text(true, 1.0f, 2.5f, 3.25f), "MIN: 1,  MAX: 2.5,  AVG: 3.2");
    EXPECT_EQ(FrameHelper::Text(false, 1.0f, 2.5f, 3.375f), "MIN: 1,  MAX: 2.5,  FPS: 3.4");
}

}  // namespace
