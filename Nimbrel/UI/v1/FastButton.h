#pragma once

#include "engine/ui/Button.h"

namespace Velmora::UI {

// A button that fires when pressed instead of when released, at most once per
// half second of real time. Like every button it fires only for the primary
// pointer button on an active, interactable control.
class FastButton : public engine::Button {
    ENGINE_CLASS(FastButton, engine::Button)
public:
    static constexpr double kGuardSeconds = 0.5;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    // Does nothing: the release never fires.
    void OnPointerClick(engine::PointerEventData& eventData) override;

    // Real time (seconds since start-up) of the last firing; 0 before the first.
    double sec = 0.0;
};

}  // namespace Velmora::UI
