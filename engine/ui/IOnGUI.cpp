/*
 * Reports one handler to the UI system for each construction, copies included, and withdraws one
 * on destruction, while an engine is current.
 */
#include "engine/ui/IOnGUI.h"

#include "engine/core/Engine.h"
#include "engine/ui/UISystem.h"

namespace engine {

IOnGUI::IOnGUI() {
    if (Engine::HasCurrent()) Engine::Current().GetSystem<UISystem>().AddGUIHandler();
}

IOnGUI::IOnGUI(const IOnGUI&) : IOnGUI() {}

IOnGUI::~IOnGUI() {
    if (!Engine::HasCurrent()) return;
    if (auto* ui = Engine::Current().FindSystem<UISystem>()) ui->RemoveGUIHandler();
}

}  // namespace engine
