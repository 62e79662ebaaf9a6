#pragma once

#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Transform;

// Alpha and input switches for an object and everything below it. Nested
// groups combine: alphas multiply and the flags are and-ed, up to and
// including a group that ignores its parents. Disabled groups count for
// nothing.
class CanvasGroup : public UIBehaviour, public ICanvasRaycastFilter {
    ENGINE_CLASS(CanvasGroup, UIBehaviour)
public:
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };

    ~CanvasGroup() override;

    float alpha() const { return alpha_; }
    void SetAlpha(float value);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

    // The combined state of the groups on the object and above.
    static State Combined(const Transform* transform);

    bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const override;
    void VisitOwnFields(FieldVisitor& v);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
