#pragma once

#include "engine/core/FramePhase.h"

namespace engine {

// Per-engine state without a place in the frame (caches, registries). Made
// on first use through Engine::GetService<T>() and freed with the engine.
class EngineService {
public:
    virtual ~EngineService() = default;
};

// A service the engine ticks at fixed points of each frame (physics,
// animation, navigation, UI tweens, rendering). Made on first use through
// Engine::GetSystem<T>(). Every system names its slot in the frame table
// (`static constexpr SystemSlot kSlot`); within a phase, systems run in slot
// order (FramePhase.h).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    virtual void OnFrameStart() {}     // FramePhase::FrameStart
    virtual void OnFixedStep() {}      // FramePhase::FixedSteps, after FixedUpdate
    virtual void OnAfterRoutines() {}  // FramePhase::AfterRoutines
    virtual void OnRender() {}         // FramePhase::Render
    virtual void OnEndOfFrame() {}     // FramePhase::EndOfFrame, after end-of-frame waits
    virtual void OnSceneLoaded() {}    // FramePhase::SceneLoad, after a scene has been filled
};

}  // namespace engine
