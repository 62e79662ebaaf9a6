#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// The phases of one frame (Engine::Tick), in the order they run. Tick
// advances the clocks, then walks this list from top to bottom; nothing else
// decides the order.
enum class FramePhase : std::uint8_t {
    FrameStart,     // systems' OnFrameStart (input first)
    FixedSteps,     // per fixed step: FixedUpdate, systems' OnFixedStep (trigger
                    // contacts), then routines waiting for the fixed step
    Start,          // Start of behaviours enabled since the last Start pass
    Update,         // Update
    Invokes,        // delayed calls by name that are due
    Routines,       // routines waiting for the next frame, time or a condition
    AfterRoutines,  // systems' OnAfterRoutines (animators, agents, tweens ...)
    LateUpdate,     // LateUpdate
    Render,         // systems' OnRender
    EndOfFrame,     // routines waiting for the end of the frame, then systems' OnEndOfFrame
    Destroys,       // due and pending destroys
    SceneLoad,      // requested unloads, then loads (systems' OnSceneLoaded after each)
    Count
};

// The engine's systems, one slot per kind, in the order they run within every
// phase that calls them. A system names its slot
// (`static constexpr SystemSlot kSlot = SystemSlot::Physics;`) and the engine
// refuses a second system in a taken slot, so two systems never tie. A new
// system is one more line here.
enum class SystemSlot : std::uint8_t {
    Input,       // FrameStart: input takes this frame's state, before any other system
    UI,          // FrameStart: pointer and key events; Render: layout and the draw list
    Audio,       // FrameStart: voices advance by the unscaled frame time
    Physics,     // FixedSteps: transforms synced, trigger contacts delivered
    Animation,   // AfterRoutines: animators, then legacy animations (first, so the rest reads posed objects)
    Navigation,  // AfterRoutines: agents move; SceneLoad: the navigation mesh is rebuilt
    Tween,       // AfterRoutines: UI tweens
    Particles,   // AfterRoutines: particle systems, after everything that moves emitters
    Render,      // Render: cameras and the screen UI, after UI has built the draw list
    Count
};

inline constexpr std::size_t kFramePhaseCount = static_cast<std::size_t>(FramePhase::Count);
inline constexpr std::size_t kSystemSlotCount = static_cast<std::size_t>(SystemSlot::Count);

}  // namespace engine
