#pragma once

#include "engine/core/EnumInfo.h"
#include "engine/core/Ref.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/IDeselectHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/ISelectHandler.h"
#include "engine/ui/SpriteState.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Graphic;
class Image;

// Base of the controls: an interactable flag (and'ed with the canvas groups
// above), a state (normal, highlighted while the pointer is over it, pressed
// while the left button holds it, selected, disabled) and a transition that
// shows the state on the target graphic. Subclasses overriding a pointer
// handler call the base handler to keep the pressed look.
class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
    ENGINE_CLASS(Selectable, UIBehaviour)
public:
    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };
    // Only None matters here: a control with None is not selected by a press.
    enum class NavigationMode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };

    ~Selectable() override;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    Transition transition() const { return transition_; }
    void SetTransition(Transition value);
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& value);
    const SpriteState& spriteState() const { return spriteState_; }
    void SetSpriteState(const SpriteState& value);
    NavigationMode navigationMode() const { return navigationMode_; }
    void SetNavigationMode(NavigationMode mode) { navigationMode_ = mode; }
    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void SetTargetGraphic(Graphic* graphic);
    // The target graphic when it is an image.
    Image* image() const;

    // interactable and every canvas group above allows interaction.
    virtual bool IsInteractable() const;
    bool IsPressed() const;
    bool IsHighlighted() const;
    SelectionState currentSelectionState() const;

    // Makes it the event system's selected object.
    virtual void Select();
    // Shows a changed state (the UI system calls it each frame).
    void UpdateState();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitOwnFields(FieldVisitor& v);

protected:
    Selectable() = default;

    virtual void DoStateTransition(SelectionState state, bool instant);
    void EvaluateAndTransitionToSelectionState();
    void InstantClearState();

    bool isPointerInside_ = false;
    bool isPointerDown_ = false;
    bool hasSelection_ = false;

private:
    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    SpriteState spriteState_;
    NavigationMode navigationMode_ = NavigationMode::Automatic;
    Ref<Graphic> targetGraphic_;
    SelectionState shownState_ = SelectionState::Normal;
    bool shown_ = false;
    bool registered_ = false;
};

}  // namespace engine

ENGINE_ENUM(engine::Selectable::Transition, {0, "None"}, {1, "ColorTint"}, {2, "SpriteSwap"}, {3, "Animation"});
ENGINE_ENUM(engine::Selectable::NavigationMode, {0, "None"}, {1, "Horizontal"}, {2, "Vertical"}, {3, "Automatic"},
            {4, "Explicit"});
