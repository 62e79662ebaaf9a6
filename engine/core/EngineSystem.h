#pragma once

namespace engine {

// A service the engine ticks at fixed points of each frame (input, physics,
// animation, navigation, UI tweens, rendering). Systems are created on first
// use through Engine::GetSystem<T>() and run in ascending Order().
class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    virtual int Order() const { return 0; }

    virtual void OnFrameStart() {}     // first in a frame (input before the others)
    virtual void OnFixedStep() {}      // once per fixed step, after FixedUpdate
    virtual void OnAfterRoutines() {}  // after Update and routines, before LateUpdate
    virtual void OnRender() {}         // after LateUpdate
    virtual void OnEndOfFrame() {}     // after end-of-frame waits, before destroys
    virtual void OnSceneLoaded() {}    // after a scene has been filled
};

}  // namespace engine
