/*
 * Enforces the one-at-a-time rule over a list of weakly held toggles. Toggles register themselves
 * and report when they turn on; the group answers by switching the others off, which re-enters
 * Toggle::Set and from there AnyTogglesOn. For that reason the loops run over copies of the list
 * rather than the list itself.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Toggle.h"

ENGINE_COMPONENT(engine::ToggleGroup)

namespace engine {

ToggleGroup::~ToggleGroup() = default;

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : toggles_) {
        // References whose toggle is gone are skipped, so callers get no null pointers.
        if (t) out.push_back(t.get());
    }
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    for (Toggle* t : Toggles()) {
        if (t == toggle) continue;
        if (sendCallback) {
            t->SetIsOn(false);
        } else {
            t->SetIsOnWithoutNotify(false);
        }
    }
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (toggle == nullptr) return;
    for (const Ref<Toggle>& t : toggles_) {
        if (t.get() == toggle) return;
    }
    toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    // Also drops dead references, so the list does not collect toggles that have been destroyed.
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : Toggles()) {
        if (t->isOn()) return true;
    }
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Toggles()) {
        if (t->isOn()) out.push_back(t);
    }
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (Toggle* t : Toggles()) {
        if (t->isOn()) return t;
    }
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool old = allowSwitchOff_;
    // Lifted for the duration of the loop, since otherwise the last toggle switched off would turn
    // itself back on. The previous setting is restored below.
    allowSwitchOff_ = true;
    for (Toggle* t : Toggles()) {
        if (sendCallback) {
            t->SetIsOn(false);
        } else {
            t->SetIsOnWithoutNotify(false);
        }
    }
    allowSwitchOff_ = old;
}

void ToggleGroup::EnsureValidState() {
    std::vector<Toggle*> all = Toggles();
    if (!allowSwitchOff_ && !AnyTogglesOn() && !all.empty()) {
        all.front()->SetIsOn(true);
        // Set skips the group when the toggle or the group is inactive, so the others are told
        // here as well.
        NotifyToggleOn(all.front());
    }
    std::vector<Toggle*> on = ActiveToggles();
    if (on.size() > 1) {
        // First means registration order. It stays on throughout the loop, so the toggles switched
        // off find another one on and are not forced back.
        Toggle* first = GetFirstActiveToggle();
        for (Toggle* t : on) {
            if (t != first) t->SetIsOn(false);
        }
    }
}

void ToggleGroup::Start() { EnsureValidState(); }
void ToggleGroup::OnEnable() { EnsureValidState(); }

void ToggleGroup::VisitOwnFields(FieldVisitor& v) {
    Field(v, "allowSwitchOff", allowSwitchOff_);
}

}  // namespace engine
