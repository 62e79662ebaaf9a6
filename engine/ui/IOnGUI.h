#pragma once

namespace engine {

// A behaviour with an immediate-mode pass: OnGUI runs once per frame after
// LateUpdate while the behaviour is active and enabled, in creation order.
class IOnGUI {
public:
    virtual ~IOnGUI() = default;
    virtual void OnGUI() = 0;
};

}  // namespace engine
