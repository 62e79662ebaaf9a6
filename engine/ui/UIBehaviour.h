#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class RectTransform;

// Base of the UI components. Subclasses overriding a hook call the base.
class UIBehaviour : public Behaviour {
    ENGINE_CLASS(UIBehaviour, Behaviour)
public:
    // Active in the hierarchy and enabled.
    bool IsActive() const { return isActiveAndEnabled(); }
    bool IsDestroyed() const { return IsDestroyPending(); }

    // The object's rectangle changed size or pivot.
    virtual void OnRectTransformDimensionsChange() {}
    // The object's rectangle got a new parent.
    virtual void OnTransformParentChanged() {}

    // The object's RectTransform, or nullptr when it has a plain Transform.
    RectTransform* rectTransform() const;

protected:
    UIBehaviour() = default;

    // Gives the object a RectTransform when it has a plain one (UI components
    // need one); returns it.
    RectTransform* RequireRectTransform();
};

}  // namespace engine
