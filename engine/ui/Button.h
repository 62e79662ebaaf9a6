#pragma once

#include "engine/core/Event.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A selectable that raises onClick when clicked with the left button while
// active and interactable.
class Button : public Selectable, public IPointerClickHandler {
    ENGINE_CLASS(Button, Selectable)
public:
    ~Button() override;

    Event<>& onClick() { return onClick_; }

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    // Raises onClick when active and interactable.
    void Press();

private:
    Event<> onClick_;
};

}  // namespace engine
