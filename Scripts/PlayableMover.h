#pragma once

#include <memory>

#include "Scripts/CharacterMover.h"
#include "Scripts/SimpleMouseInput.h"

// Steers the player's figure with a one-finger drag measured from the press
// point and turned to the orbit camera's azimuth; shows the guide after idling.
class PlayableMover : public CharacterMover {
public:
    PlayableMover(engine::Transform* tf, engine::Animator* animator);

    void _Init() override;
    void _Release() override;
    void _Update() override;

    void Ready(engine::Vector3 position);
    void Move(engine::Vector3 position);
    void Stop(engine::Vector3 position);

private:
    static constexpr float Speed() { return 7.0f; }
    static constexpr float RotSpeed() { return 2520.0f; }

    void SetMovingFlag(bool value);
    // Routes the pointer's press, drag and release to Ready, Move and Stop.
    void BindInput();

    float _guideTimer;
    std::unique_ptr<SimpleMouseInput> _inputSystem;
};
