/*
 * Moves the player by pointer input. _Update polls the input, which calls back into Ready, Move
 * and Stop; these set the moving flag that _Update then reads to run the idle timer.
 */
#include "Scripts/PlayableMover.h"

#include "Scripts/GameCheats.h"
#include "Scripts/Guide.h"
#include "Scripts/Tracker.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"

using namespace engine;

PlayableMover::PlayableMover(Transform* tf, Animator* animator)
    : CharacterMover(tf, animator), _guideTimer(Guide::GUIDE_APPEAR_CONDITION_TIME) {}

void PlayableMover::_Init() {
    _inputSystem = std::make_unique<SimpleMouseInput>();
    BindInput();
}

void PlayableMover::BindInput() {
    _inputSystem->Init([this](Vector3 p) { Ready(p); }, [this](Vector3 p) { Move(p); },
                       [this](Vector3 p) { Stop(p); });
}

void PlayableMover::_Release() { _inputSystem.reset(); }

void PlayableMover::_Update() {
    if (GameCheats::PointerBlocked()) {
        // The pointer is on the cheat panel: let go of the player.
        if (_isMoving) Stop(Vector3::zero());
        if (_inputSystem) BindInput();  // forgets a press in progress
    } else if (_inputSystem) {
        _inputSystem->Update();
    }
    // The timer runs only while standing, and Stop resets it to the full 7.5 seconds.
    if (_isMoving) return;
    _guideTimer -= Time::deltaTime();
    if (_guideTimer < 0.0f) {
        Guide::Show();
        // Starting over means Show is called again every 7.5 seconds of continued idling.
        _guideTimer = Guide::GUIDE_APPEAR_CONDITION_TIME;
    }
}

void PlayableMover::SetMovingFlag(bool value) {
    if (Animator* a = _animator.get()) a->SetBool(MOVE_ANIM_HASH(), value);
}

void PlayableMover::Ready(Vector3 /*position*/) {
    _isMoving = true;
    SetMovingFlag(true);
    Guide::Hide();
}

void PlayableMover::Move(Vector3 /*position*/) {
    Transform* tf = _tf.get();
    if (tf == nullptr || !_inputSystem) return;
    const float azimuth = Tracker::CamAzimuth();
    const Vector3 distance = _inputSystem->MoveDistance();
    const Vector3 drag(distance.x, 0.0f, distance.y);
    // A drag this short has no usable direction for LookRotation, so the figure holds its position
    // and rotation.
    if (drag.sqrMagnitude() < 1e-10f) return;
    const Vector3 dir = Quaternion::Euler(0.0f, -azimuth, 0.0f) * drag;
    const float dt = Time::deltaTime();
    const Vector3 current = tf->position();
    // The step is the smaller of the drag's length and Speed() * dt, so a short drag can move the
    // figure more slowly. At 0.02 seconds a frame the limits are 0.14 units and, for the turn
    // below, 50.4 degrees.
    const Vector3 position = Vector3::MoveTowards(current, current + dir, Speed() * dt);
    const Quaternion rotation =
        Quaternion::RotateTowards(tf->rotation(), Quaternion::LookRotation(dir, Vector3::up()), RotSpeed() * dt);
    tf->SetPositionAndRotation(position, rotation);
}

void PlayableMover::Stop(Vector3 /*position*/) {
    _isMoving = false;
    _guideTimer = Guide::GUIDE_APPEAR_CONDITION_TIME;
    SetMovingFlag(false);
}
