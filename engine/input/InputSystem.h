#pragma once

#include "engine/core/EngineSystem.h"

namespace engine {

// Applies the queued input at the start of every frame, before any other
// system (Input::BeginFrame with the frame's unscaled time). Every engine
// starts with one, which drops the input left by an earlier engine.
class InputSystem : public EngineSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Input;

    InputSystem();

    void OnFrameStart() override;
};

}  // namespace engine
