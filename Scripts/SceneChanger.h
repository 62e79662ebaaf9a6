#pragma once

#include "engine/core/Behaviour.h"

// Boot scene: starts the process-wide services, then opens the title.
class SceneChanger : public engine::Behaviour {
    ENGINE_CLASS(SceneChanger, engine::Behaviour)
public:
    static constexpr int TITLE_SCENE = 1;

    void Start() override;
};
