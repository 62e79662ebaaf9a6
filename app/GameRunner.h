#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {
class Engine;
}

namespace ringaway_app {

class Autopilot;

// Runs the game's scene loop (boot → title → a stage → results → boot) from
// the scene files and follows it: which round is playing, the standings when
// it ends (as the round tells them), and how many whole loops have gone by.
class GameRunner {
public:
    GameRunner();
    ~GameRunner();
    GameRunner(const GameRunner&) = delete;
    GameRunner& operator=(const GameRunner&) = delete;

    struct Standing {
        int rank = 0;
        std::string name;
        int score = 0;
    };
    struct Round {
        int number = 0;   // 1 for the first round of this run
        int stage = 0;    // the stored stage number being played
        int scene = 0;    // build index of the stage scene
        std::vector<Standing> standings;
    };

    // A screen of width x height that nothing is drawn to: no window, no
    // render pass, no interface draw list (only what input needs).
    static void UseHeadlessScreen(engine::Engine& engine, int width, int height);

    // Applies the project settings, installs the scene files and asks for the
    // boot scene; false (with the reason) when the build list cannot be read.
    bool Start(std::string& error);
    // After every Engine::Tick: counts a loop once the boot scene is back.
    void Observe();

    // The program's frame loop with a fixed frame time and the autopilot's
    // finger, until `loops` loops are done or `maxFrames` went by; returns
    // the frames ticked. (Start first.)
    int PlayHeadless(engine::Engine& engine, Autopilot& autopilot, int loops, double frameTime, int maxFrames);

    int loopsFinished() const { return loops_; }
    // The latest rounds that ended (at most kKeptRounds, oldest first), so a
    // long run does not grow; onRoundEnd sees every one.
    static constexpr std::size_t kKeptRounds = 64;
    const std::vector<Round>& rounds() const { return rounds_; }
    int roundsEnded() const { return roundsEnded_; }
    // One line: "round 1: stage 1 (scene 3): 1. Player 25, 2. Bubbly 19, ...".
    static std::string Describe(const Round& round);

    std::function<void(const Round&)> onRoundEnd;

private:
    std::vector<Round> rounds_;
    int roundsEnded_ = 0;
    bool inRound_ = false;
    bool roundOver_ = false;
    int loops_ = 0;
    Round current_;
    engine::Event<>::Token started_ = 0;
    engine::Event<>::Token ended_ = 0;
};

}  // namespace ringaway_app
