#include "app/GameRunner.h"

#include "app/Autopilot.h"
#include "Scripts/Ditcher.h"
#include "Scripts/PlayableCharacter.h"
#include "Scripts/Stage.h"
#include "engine/core/Engine.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneFiles.h"
#include "engine/core/SceneManager.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace ringaway_app {

namespace {
constexpr int BOOT_SCENE = 0;
}  // namespace

void GameRunner::ApplyProjectSettings() {
    NavMesh::SetAreaName(BUILDING_AREA, "building");
    LayerMask::SetLayerName(RESIDENT_LAYER, "Resident");
    LayerMask::SetLayerName(SENSOR_LAYER, "Sensor");
    LayerMask::SetLayerName(PLACE_LAYER, "Place");
    LayerMask::SetLayerName(PLACE_SENSOR_LAYER, "PlaceSensor");
    for (int layer : {SENSOR_LAYER, RESIDENT_LAYER, PLACE_LAYER}) Physics::IgnoreLayerCollision(SENSOR_LAYER, layer);
    for (int layer = 0; layer < 32; ++layer) {
        if (layer != PLACE_LAYER) Physics::IgnoreLayerCollision(PLACE_SENSOR_LAYER, layer);
    }
}

void GameRunner::UseHeadlessScreen(Engine& engine, int width, int height) {
    Screen::SetSize(width, height);
    UIScreen::SetSize(width, height);
    engine.GetSystem<RenderSystem>().SetAutoRender(false);
    engine.GetSystem<UISystem>().SetDrawing(false);
}

bool GameRunner::Start(std::string& error) {
    ApplyProjectSettings();
    if (!SceneFiles::Install() || SceneManager::sceneCountInBuildSettings() == 0) {
        error = "the scene build list (scenes/build.json under the assets folder) could not be read";
        return false;
    }
    SceneManager::LoadScene(BOOT_SCENE);
    return true;
}

void GameRunner::Observe() {
    const Scene active = SceneManager::GetActiveScene();
    const int scene = active.buildIndex();
    if (active.handle() != sceneHandle_) {
        sceneHandle_ = active.handle();
        stage_ = Ref<Stage>(Object::FindObjectOfType<Stage>());
    }
    if (scene == BOOT_SCENE && roundOver_) {
        roundOver_ = false;
        ++loops_;
    }
    Stage* stage = stage_.get();
    if (stage == nullptr) {
        inRound_ = false;
        return;
    }
    if (!inRound_ && stage->IsStarted()) {
        inRound_ = true;
        current_ = Round();
        current_.number = static_cast<int>(rounds_.size()) + 1;
        current_.stage = PlayerPrefs::GetInt("Stage", 1);
        current_.scene = scene;
    } else if (inRound_ && !stage->IsStarted()) {
        inRound_ = false;
        roundOver_ = true;
        const Ditcher* player = Object::FindObjectOfType<PlayableCharacter>();
        int rank = 0;
        for (const Ref<Ditcher>& d : stage->Ranking()) {
            if (!d) continue;
            const bool isPlayer = d.get() == player;
            current_.standings.push_back({++rank, isPlayer ? "Player" : EnumName(d->Name()), d->Score()});
        }
        rounds_.push_back(current_);
        if (onRoundEnd) onRoundEnd(current_);
    }
}

int GameRunner::PlayHeadless(Engine& engine, Autopilot& autopilot, int loops, double frameTime, int maxFrames) {
    int frames = 0;
    while (loops_ < loops && frames < maxFrames) {
        autopilot.Step(static_cast<float>(frameTime));
        engine.Tick(frameTime);
        ++frames;
        Observe();
    }
    return frames;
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
