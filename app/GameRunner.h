#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

class Stage;

namespace engine {
class Engine;
}

namespace ringaway_app {

class Autopilot;

// Runs the game's scene loop (boot → title → a stage → results → boot) from
// the scene files and watches it from the outside: which round is playing,
// the standings when it ends, and how many whole loops have gone by.
class GameRunner {
public:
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

    // Project settings the scenes rely on: the navigation area "building" and
    // the physics layers. Residents' detection volumes ("Sensor") look only for
    // pranksters; bots' board sensors ("PlaceSensor") only for bell boards and
    // hiding places ("Place").
    static constexpr int BUILDING_AREA = 3;
    static constexpr int RESIDENT_LAYER = 8;
    static constexpr int SENSOR_LAYER = 9;
    static constexpr int PLACE_LAYER = 10;
    static constexpr int PLACE_SENSOR_LAYER = 11;
    static void ApplyProjectSettings();
    // A screen of width x height that nothing is drawn to: no window, no
    // render pass, no interface draw list (only what input needs).
    static void UseHeadlessScreen(engine::Engine& engine, int width, int height);

    // Installs the scene files and asks for the boot scene; false (with the
    // reason) when the build list cannot be read.
    bool Start(std::string& error);
    // After every Engine::Tick.
    void Observe();

    // Ticks `engine` with a fixed frame time, the autopilot's finger before
    // every frame, until `loops` loops are done or `maxFrames` went by;
    // returns the frames ticked. (Start first.)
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
    int sceneHandle_ = -1;
    engine::Ref<Stage> stage_;
};

}  // namespace ringaway_app
