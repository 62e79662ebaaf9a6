/*
 * Registers itself at static initialisation as a startup system, clears leftover input when
 * constructed, and then applies queued events at each frame start.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

const bool g_registered = Engine::AddStartupSystem([](Engine& engine) { engine.GetSystem<InputSystem>(); });

}  // namespace

InputSystem::InputSystem() {
    Input::Feed().Clear();
    Input::BeginFrame(0.0f);
}

void InputSystem::OnFrameStart() { Input::BeginFrame(Time::unscaledDeltaTime()); }

}  // namespace engine
