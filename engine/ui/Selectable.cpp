/*
 * Shows a control's interaction state by tinting its target graphic or swapping its sprite.
 * Pointer and selection handlers set three flags, currentSelectionState reduces them to one state,
 * and DoStateTransition applies it and records it in shownState_. Setters and handlers apply the
 * state at once, while UpdateState does so only if it differs from the recorded one. Enabling
 * registers the object with UISystem and disabling removes it and clears the flags.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UISystem.h"

namespace engine {

Selectable::~Selectable() = default;

void Selectable::SetInteractable(bool value) {
    if (value == interactable_) return;
    interactable_ = value;
    if (!value) {
        EventSystem* es = EventSystem::current();
        // Gives up the selection only if this object holds it, so disabling one control does not
        // deselect another.
        if (es != nullptr && es->currentSelectedGameObject() == gameObject()) es->SetSelectedGameObject(nullptr);
    }
    EvaluateAndTransitionToSelectionState();
}

void Selectable::SetTransition(Transition value) {
    if (value == transition_) return;
    transition_ = value;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::SetColors(const ColorBlock& value) {
    colors_ = value;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::SetSpriteState(const SpriteState& value) {
    spriteState_ = value;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    targetGraphic_ = Ref<Graphic>(graphic);
    // The new graphic has not been given the current look, so the recorded state no longer counts
    // as shown.
    shown_ = false;
    EvaluateAndTransitionToSelectionState();
}

// Null when the target graphic is missing or is not an Image; sprite swapping then does nothing.
Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic_.get()); }

bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    // The object's own flag is not enough: canvas groups can also turn interaction off.
    return CanvasGroup::Combined(transform()).interactable;
}

bool Selectable::IsPressed() const { return IsActive() && IsInteractable() && isPointerDown_; }

bool Selectable::IsHighlighted() const {
    return IsActive() && IsInteractable() && isPointerInside_ && !isPointerDown_ && !hasSelection_;
}

// The order of the tests is the priority. A control that is selected, hovered and held down shows
// Pressed, and one that is not interactable shows Disabled whatever the flags say.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (isPointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    // Avoids starting a second selection change from within one that is still running.
    if (es == nullptr || es->alreadySelecting()) return;
    es->SetSelectedGameObject(gameObject());
}

// Catches changes that call no handler here, such as a canvas group becoming non-interactable.
// Comparing with the shown state keeps the fade from restarting when nothing changed.
void Selectable::UpdateState() {
    if (!IsActive()) return;
    const SelectionState s = currentSelectionState();
    if (!shown_ || s != shownState_) DoStateTransition(s, false);
}

// Applies the state even if it is the one already shown, because the colours or sprites behind it
// may have been replaced.
void Selectable::EvaluateAndTransitionToSelectionState() {
    if (!IsActive()) return;
    DoStateTransition(currentSelectionState(), false);
}

void Selectable::InstantClearState() {
    isPointerInside_ = false;
    isPointerDown_ = false;
    hasSelection_ = false;
    switch (transition_) {
        case Transition::ColorTint:
            // White leaves the graphic's own colour unchanged, and the zero duration skips the
            // fade.
            if (Graphic* g = targetGraphic()) g->CrossFadeColor(Color::white(), 0.0f, true, true);
            break;
        case Transition::SpriteSwap:
            if (Image* img = image()) img->SetOverrideSprite(nullptr);
            break;
        default:
            break;
    }
    // Forces the next UpdateState to apply a look, even if the state is the same as before.
    shown_ = false;
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (gameObject() == nullptr || !gameObject()->activeInHierarchy()) return;
    shownState_ = state;
    shown_ = true;
    switch (transition_) {
        case Transition::ColorTint: {
            Color tint;
            switch (state) {
                case SelectionState::Normal: tint = colors_.normalColor; break;
                case SelectionState::Highlighted: tint = colors_.highlightedColor; break;
                case SelectionState::Pressed: tint = colors_.pressedColor; break;
                case SelectionState::Selected: tint = colors_.selectedColor; break;
                case SelectionState::Disabled: tint = colors_.disabledColor; break;
            }
            if (Graphic* g = targetGraphic()) {
                // The multiplier scales the tint before the fade, so 2 turns a component of 0.4
                // into 0.8.
                g->CrossFadeColor(tint * colors_.colorMultiplier, instant ? 0.0f : colors_.fadeDuration, true, true);
            }
            break;
        }
        case Transition::SpriteSwap: {
            std::shared_ptr<Sprite> sprite;
            switch (state) {
                case SelectionState::Highlighted: sprite = spriteState_.highlightedSprite; break;
                case SelectionState::Pressed: sprite = spriteState_.pressedSprite; break;
                case SelectionState::Selected: sprite = spriteState_.selectedSprite; break;
                case SelectionState::Disabled: sprite = spriteState_.disabledSprite; break;
                // Normal leaves the sprite null, which takes away the override set by an earlier
                // state.
                case SelectionState::Normal: break;
            }
            if (Image* img = image()) img->SetOverrideSprite(sprite);
            break;
        }
        case Transition::None:
        case Transition::Animation:
            break;
    }
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left) return;
    EventSystem* es = EventSystem::current();
    // With NavigationMode::None a press still shows as Pressed but does not take the selection.
    if (IsInteractable() && navigationMode_ != NavigationMode::None && es != nullptr) {
        es->SetSelectedGameObject(gameObject(), &eventData);
    }
    // Set even when the control is not interactable; the state then stays Disabled, as that is
    // tested first.
    isPointerDown_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left) return;
    // Cleared without asking whether the control is interactable, so one disabled during a press
    // does not stay pressed.
    isPointerDown_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerEnter(PointerEventData& /*eventData*/) {
    isPointerInside_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(PointerEventData& /*eventData*/) {
    isPointerInside_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnSelect(BaseEventData& /*eventData*/) {
    hasSelection_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDeselect(BaseEventData& /*eventData*/) {
    hasSelection_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::Awake() {
    // Falls back to a graphic on the same object only when none has been assigned.
    if (!targetGraphic_) targetGraphic_ = Ref<Graphic>(GetComponent<Graphic>());
}

void Selectable::OnEnable() {
    // registered_ keeps adding and removing paired, so the object is not added twice.
    if (!registered_) {
        Engine::Current().GetSystem<UISystem>().AddSelectable(this);
        registered_ = true;
    }
    EventSystem* es = EventSystem::current();
    // Disabling cleared hasSelection_, but the event system may still have this object selected.
    if (es != nullptr && es->currentSelectedGameObject() == gameObject()) hasSelection_ = true;
    isPointerDown_ = false;
    // Applied instantly so the control appears in its proper state instead of fading into it.
    DoStateTransition(currentSelectionState(), true);
}

void Selectable::OnDisable() {
    if (registered_) {
        // The system is looked up with a null check, as it may no longer exist during shutdown.
        if (auto* ui = Engine::Current().FindSystem<UISystem>()) ui->RemoveSelectable(this);
        registered_ = false;
    }
    InstantClearState();
}

void Selectable::OnDestroy() {
    // Does nothing if OnDisable has already removed the object.
    if (registered_) {
        if (auto* ui = Engine::Current().FindSystem<UISystem>()) ui->RemoveSelectable(this);
        registered_ = false;
    }
}

// Only settings are visited; the pointer, selection and shown-state flags are rebuilt at run time.
void Selectable::VisitOwnFields(FieldVisitor& v) {
    Field(v, "interactable", interactable_);
    Field(v, "transition", transition_);
    Field(v, "colors", colors_);
    Field(v, "spriteState", spriteState_);
    Field(v, "navigationMode", navigationMode_);
    Field(v, "targetGraphic", targetGraphic_);
}

}  // namespace engine
