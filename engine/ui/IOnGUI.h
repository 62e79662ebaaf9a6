#pragma once

namespace engine {

// A behaviour with an immediate-mode pass: OnGUI runs once per frame after
// LateUpdate while the behaviour is active and enabled, in creation order.
class IOnGUI {
public:
    virtual ~IOnGUI();
    virtual void OnGUI() = 0;

protected:
    // Tells the UI system (which runs the pass) that there is a handler.
    IOnGUI();
    IOnGUI(const IOnGUI&);
};

}  // namespace engine
