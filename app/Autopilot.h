#pragma once

#include <vector>

#include "app/Finger.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class Building;
class Ditcher;
class HidingPlace;
class PlayableCharacter;
class PlayButton;
class Resident;
class Stage;

namespace ringaway_app {

// A simulated finger for headless play: presses the title's play button, drags
// the player toward the most worthwhile closed bell board it can reach before
// a rival (along the navigation mesh), keeps out of awake residents' sight,
// runs from residents on its heels or hides in a bush near by, bumps bots with
// lower scores that come close and steers round those that would stun it,
// and taps the results screen away. It goes by what the screen shows (where
// everyone is, what a board pays, who is stunned or chasing), and only feeds
// the input queue, so the game sees exactly what a person's finger would give
// it. No randomness of its own.
class Autopilot {
public:
    // Called before every Engine::Tick with the frame time about to run.
    void Step(float dt);

private:
    void OnTitle();
    void OnStage(Stage& stage, float dt);
    // A direction on the ground for the player, or zero to let go.
    engine::Vector3 Steer(PlayableCharacter& player);
    Building* PickTarget(const engine::Vector3& from);
    // A bot worth bumping (stunnable, lower score, near), or nullptr.
    Ditcher* BumpTarget(const engine::Vector3& from, const Ditcher& me);
    HidingPlace* NearestBush(const engine::Vector3& from, float within);

    // The scene's pieces, looked up once per scene.
    void Survey();

    // Drags the finger so that the player runs along `direction` on the ground.
    void Drag(const engine::Vector3& direction);

    Finger finger_;
    bool titlePressed_ = false;
    int sceneHandle_ = -1;
    float sceneTime_ = 0.0f;
    float tapTimer_ = 0.0f;
    float retargetTimer_ = 0.0f;
    float decideTimer_ = 0.0f;
    engine::Vector3 direction_;
    engine::Ref<PlayButton> playButton_;
    engine::Ref<Stage> stage_;
    engine::Ref<PlayableCharacter> player_;
    std::vector<engine::Ref<Building>> buildings_;
    std::vector<engine::Ref<Resident>> residents_;
    std::vector<engine::Ref<HidingPlace>> bushes_;
    std::vector<engine::Ref<Ditcher>> rivals_;
    engine::Ref<Building> target_;
    engine::Ref<HidingPlace> hideIn_;
};

}  // namespace ringaway_app
