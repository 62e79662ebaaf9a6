/*
 * Declares a selectable on/off control that can belong to a toggle group. The state, the group and
 * the graphic are reached through accessors, and the setters carry the side effects: notifying the
 * group, fading the graphic and raising the event.
 */
#pragma once

#include "engine/core/EnumInfo.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off control: a click flips isOn (a toggle group may keep it on) and
// raises onValueChanged; the check graphic fades in and out with it.
class Toggle : public Selectable, public IPointerClickHandler {
    ENGINE_CLASS(Toggle, Selectable)
public:
    enum class ToggleTransition { None = 0, Fade = 1 };

    ~Toggle() override;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    Event<bool>& onValueChanged() { return onValueChanged_; }

    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* group);
    // The check mark.
    Graphic* graphic() const { return graphic_.get(); }
    void SetGraphic(Graphic* graphic);
    ToggleTransition toggleTransition() const { return toggleTransition_; }
    // Takes effect at the next state change; nothing is replayed now.
    void SetToggleTransition(ToggleTransition value) { toggleTransition_ = value; }

    void OnPointerClick(PointerEventData& eventData) override;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitOwnFields(FieldVisitor& v);

protected:
    // Common path of both public setters. The final state can differ from value when the group
    // refuses to have no toggle on.
    void Set(bool value, bool sendCallback);
    void PlayEffect(bool instant);

private:
    friend class ToggleGroup;
    void InternalToggle();

    bool isOn_ = false;
    Event<bool> onValueChanged_;
    Ref<ToggleGroup> group_;
    Ref<Graphic> graphic_;
    ToggleTransition toggleTransition_ = ToggleTransition::Fade;
    // True while registered with group_. It is separate from group_ because a disabled toggle
    // keeps its group without being a member.
    bool inGroup_ = false;
};

}  // namespace engine

ENGINE_ENUM(engine::Toggle::ToggleTransition, {0, "None"}, {1, "Fade"});
