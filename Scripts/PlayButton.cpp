/*
 * Runs the title's play button: Awake hides the cover and subscribes to clicks, and a click shows
 * the cover and starts a coroutine that loads the stage scene after a second.
 */
#include "Scripts/PlayButton.h"

#include "Scripts/StoredProgress.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/YieldInstructions.h"

ENGINE_COMPONENT(PlayButton)

void PlayButton::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_go", _go);
}

void PlayButton::Awake() {
    if (_go) _go->SetActive(false);
    if (auto* button = GetComponent<engine::Button>()) {
        _button = engine::Ref<engine::Button>(button);
        _clickToken = button->onClick().Add([this] { OnClickButton(); });
    }
}

void PlayButton::OnDestroy() {
    if (engine::Button* button = _button.get()) button->onClick().Remove(_clickToken);
}

void PlayButton::OnClickButton() {
    if (_go) _go->SetActive(true);
    StartCoroutine(Co_ChangeScene());
}

int PlayButton::StageSceneIndex(int stage) {
    // A stored negative number still lands on a stage scene.
    int slot = stage % STAGE_SCENE_COUNT;
    // The remainder keeps the sign of `stage`: -1 gives slot -1, then 2, and so scene 4. Stage 4
    // gives slot 1 and scene 3.
    if (slot < 0) slot += STAGE_SCENE_COUNT;
    return slot + FIRST_STAGE_SCENE;
}

engine::Routine PlayButton::Co_ChangeScene() {
    co_yield engine::WaitForSeconds(1.0f);
    // The stage is read after the wait, not at the click.
    engine::SceneManager::LoadScene(StageSceneIndex(StoredProgress::Stage()));
}
