/*
 * Drives an on/off control and keeps it in step with its group and its check graphic. Clicks and
 * the public setters both end in Set, which stores the state, lets an active group switch the
 * others off or veto switching off, then fades the graphic and raises the event. Group membership
 * follows enabling and disabling, with inGroup_ guarding against registering twice.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ToggleGroup.h"

ENGINE_COMPONENT(engine::Toggle)

namespace engine {

Toggle::~Toggle() = default;

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool sendCallback) {
    // Setting the current value does nothing, which also ends the recursion when the group
    // switches toggles off that are already off.
    if (isOn_ == value) return;
    // Stored before the group is consulted: when A turns on and the group turns B off, B's own Set
    // finds A on among the registered toggles and stays off.
    isOn_ = value;
    ToggleGroup* g = group_.get();
    if (g != nullptr && g->isActiveAndEnabled() && IsActive()) {
        // Switching off the last toggle of a group that forbids it is undone here; the event below
        // then reports true.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
            isOn_ = true;
            g->NotifyToggleOn(this, sendCallback);
        }
    }
    PlayEffect(toggleTransition_ == ToggleTransition::None);
    if (sendCallback) onValueChanged_.Invoke(isOn_);
}

void Toggle::PlayEffect(bool instant) {
    Graphic* g = graphic_.get();
    if (g == nullptr) return;
    g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get(); old != nullptr && inGroup_) old->UnregisterToggle(this);
    inGroup_ = false;
    group_ = Ref<ToggleGroup>(group);
    // An inactive toggle only remembers the group; OnEnable registers it later.
    if (group != nullptr && IsActive()) {
        group->RegisterToggle(this);
        inGroup_ = true;
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = Ref<Graphic>(graphic);
    // The new graphic takes the current state at once instead of fading to it.
    PlayEffect(true);
}

void Toggle::InternalToggle() {
    if (!IsActive() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left) return;
    InternalToggle();
}

void Toggle::Start() { PlayEffect(true); }

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get(); g != nullptr && !inGroup_) {
        g->RegisterToggle(this);
        inGroup_ = true;
    }
    PlayEffect(true);
}

void Toggle::OnDisable() {
    // Leaves the group but keeps group_, so the next OnEnable can join again.
    if (ToggleGroup* g = group_.get(); g != nullptr && inGroup_) g->UnregisterToggle(this);
    inGroup_ = false;
    Selectable::OnDisable();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get(); g != nullptr && inGroup_) g->UnregisterToggle(this);
    inGroup_ = false;
    Selectable::OnDestroy();
}

void Toggle::VisitOwnFields(FieldVisitor& v) {
    Field(v, "isOn", isOn_);
    Field(v, "group", group_);
    Field(v, "graphic", graphic_);
    Field(v, "toggleTransition", toggleTransition_);
}

}  // namespace engine
