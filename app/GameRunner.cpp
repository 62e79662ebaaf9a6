/*
 * Follows the game's rounds through two Stage events. The start handler opens a fresh record; the
 * end handler fills in its standings, keeps it and hands it to onRoundEnd. The end handler also
 * raises a flag that Observe() turns into a finished loop once the boot scene is active again.
 * Start() has to succeed before PlayHeadless(), which passes its limits and the autopilot's input
 * to the frame loop.
 */
#include "app/GameRunner.h"

#include "app/Autopilot.h"
#include "app/FrameLoop.h"
#include "Scripts/Ditcher.h"
#include "Scripts/ProjectSettings.h"
#include "Scripts/Stage.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFiles.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UIScreen.h"

using namespace engine;

namespace ringaway_app {

namespace {
constexpr int BOOT_SCENE = 0;
}  // namespace

GameRunner::GameRunner() {
    started_ = Stage::RoundStarted.Add([this](int stage, int scene) {
        inRound_ = true;
        current_ = Round();
        // The number comes from the rounds that ended, so a round that starts but does not end
        // leaves its number to the next one.
        current_.number = roundsEnded_ + 1;
        current_.stage = stage;
        current_.scene = scene;
    });
    ended_ = Stage::RoundEnded.Add([this](const Stage::RoundEnd& end) {
        // Drops an end without a start, and a second end of the same round, so a round is counted
        // once.
        if (!inRound_) return;
        inRound_ = false;
        roundOver_ = true;
        int rank = 0;
        for (const Ref<Ditcher>& d : end.standings) {
            // A null entry uses up no place: for A, null, B the ranks are A 1 and B 2.
            if (d) current_.standings.push_back({++rank, d->DisplayName(), d->Score()});
        }
        ++roundsEnded_;
        // With 64 rounds kept, the 65th pushes out the first; roundsEnded_ goes on counting.
        if (rounds_.size() >= kKeptRounds) rounds_.erase(rounds_.begin());
        rounds_.push_back(current_);
        if (onRoundEnd) onRoundEnd(current_);
    });
}

// The handlers capture `this`, so they must be gone before the object is.
GameRunner::~GameRunner() {
    Stage::RoundStarted.Remove(started_);
    Stage::RoundEnded.Remove(ended_);
}

void GameRunner::UseHeadlessScreen(Engine& engine, int width, int height) {
    Screen::SetSize(width, height);
    UIScreen::SetSize(width, height);
    engine.SetDrawsFrames(false);
}

bool GameRunner::Start(std::string& error) {
    ProjectSettings::Apply();
    if (!SceneFiles::Install() || SceneManager::sceneCountInBuildSettings() == 0) {
        error = "the scene build list (scenes/build.json under the assets folder) could not be read";
        return false;
    }
    SceneManager::LoadScene(BOOT_SCENE);
    return true;
}

void GameRunner::Observe() {
    // The flag makes a loop count once, however many frames the boot scene lasts, and keeps the
    // first boot from counting.
    if (roundOver_ && SceneManager::GetActiveScene().buildIndex() == BOOT_SCENE) {
        roundOver_ = false;
        ++loops_;
    }
}

int GameRunner::PlayHeadless(Engine& engine, Autopilot& autopilot, int loops, double frameTime, int maxFrames) {
    FrameLoop loop;
    loop.frameTime = frameTime;
    loop.maxFrames = maxFrames;
    loop.loops = loops;
    loop.input = [&autopilot](float dt) { autopilot.Step(dt); };
    return static_cast<int>(loop.Run(engine, *this));
}

std::string GameRunner::Describe(const Round& round) {
    std::string line = "round " + std::to_string(round.number) + ": stage " + std::to_string(round.stage) +
                       " (scene " + std::to_string(round.scene) + "):";
    for (std::size_t i = 0; i < round.standings.size(); ++i) {
        const Standing& s = round.standings[i];
        line += (i == 0 ? " " : ", ") + std::to_string(s.rank) + ". " + s.name + " " + std::to_string(s.score);
    }
    return line;
}

}  // namespace ringaway_app
