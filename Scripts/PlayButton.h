#pragma once

#include <cstdint>

#include "Scripts/BehaviourBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"

// Title play button: shows a cover and opens the next stage scene a second later.
class PlayButton : public BehaviourBase {
    ENGINE_CLASS(PlayButton, BehaviourBase)
public:
    static constexpr int FIRST_STAGE_SCENE = 2;
    static constexpr int STAGE_SCENE_COUNT = 3;

    void OnClickButton();
    // The build index of the stage scene for a stored stage number.
    static int StageSceneIndex(int stage);

    void VisitOwnFields(engine::FieldVisitor& v);
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine Co_ChangeScene();

    engine::Ref<engine::GameObject> _go;
    // The button on this object, whose clicks call OnClickButton.
    engine::Ref<engine::Button> _button;
    std::uint64_t _clickToken = 0;
};
