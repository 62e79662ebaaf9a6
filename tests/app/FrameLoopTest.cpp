/*
 * Runs FrameLoop with lambdas in place of a window and checks how frames are ordered, counted and
 * ended. The hooks sit around the engine's tick: beginFrame can end the run by returning false,
 * input gets the frame time and endFrame the frame's number. Key state and the quit request are
 * global, so the cases clear them between runs.
 */
#include "app/FrameLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/GameRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"

using namespace engine;
using ringaway_app::FrameLoop;
using ringaway_app::GameRunner;

namespace {

TEST(FrameLoopTest, AFixedStepFrameIsBeginInputTickEndUpToTheLimit) {
    Engine engine;
    GameRunner runner;
    FrameLoop loop;
    loop.frameTime = 0.02;
    loop.maxFrames = 3;
    std::vector<std::string> notes;
    loop.beginFrame = [&] {
        // Read before the tick, so the first frame notes 0, the same number endFrame gets.
        notes.push_back("begin " + std::to_string(Time::frameCount()));
        return true;
    };
    loop.input = [&](float dt) {
        EXPECT_FLOAT_EQ(dt, 0.02f);
        notes.push_back("input");
    };
    loop.endFrame = [&](std::int64_t frame) { notes.push_back("end " + std::to_string(frame)); };
    EXPECT_EQ(loop.Run(engine, runner), 3);
    EXPECT_EQ(notes, (std::vector<std::string>{"begin 0", "input", "end 0", "begin 1", "input", "end 1", "begin 2",
                                               "input", "end 2"}));
    // Time moves by the fixed step, not the wall clock: 3 * 0.02 = 0.06.
    EXPECT_NEAR(Time::timeAsDouble(), 0.06, 1e-9);
    EXPECT_EQ(loop.Run(engine, runner), 3) << "the limit counts the frames of each run";
    EXPECT_FALSE(loop.quitRequested());
    EXPECT_GE(loop.tickSeconds(), 0.0);
}

TEST(FrameLoopTest, TheLoopEndsOnTheWindowEscapeOrAQuitRequest) {
    struct Case {
        const char* name;
        std::function<void(FrameLoop&, int&)> arm;  // the int counts the frames begun
        std::int64_t frames;
        bool quit;
    };
    const std::vector<Case> cases = {
        {"window closed before the third frame",
         [](FrameLoop& loop, int& begun) { loop.beginFrame = [&begun] { return ++begun < 3; }; }, 2, false},
        {"Escape pressed in the second frame",
         [](FrameLoop& loop, int& begun) {
             loop.input = [&begun](float) {
                 // The frame in which Escape goes down is still finished and counted, so Run
                 // returns 2.
                 if (++begun == 2) Input::Feed().PressKey(KeyCode::Escape);
             };
         },
         2, false},
        {"quit asked for in the fourth frame",
         [](FrameLoop& loop, int& begun) {
             loop.input = [&begun](float) {
                 if (++begun == 4) Application::Quit(7);
             };
         },
         4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input::Feed().Clear();
        Engine engine;
        GameRunner runner;
        FrameLoop loop;
        // Above the expected counts, so a run that reaches 10 has missed its stop.
        loop.maxFrames = 10;
        int begun = 0;
        c.arm(loop, begun);
        EXPECT_EQ(loop.Run(engine, runner), c.frames);
        EXPECT_EQ(loop.quitRequested(), c.quit);
        EXPECT_EQ(loop.exitCode(), c.quit ? 7 : 0);
        // The quit request is global and would carry over into the next case.
        Application::ResetQuit();
        Input::Feed().Clear();
    }
}

}  // namespace
