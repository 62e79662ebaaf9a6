/*
 * Keeps a process-wide set of keyed text lines and paints them through a component that the engine
 * calls back. Callers reach the single instance, take a handler by key and set its text; nothing
 * is pushed to the screen, since each OnGUI pass reads the current texts, font size and spacing
 * again. The component finds its owner through the shared slot, and switching the display off
 * removes the component but leaves the lines intact.
 */
#include "Nimbrel/Util/ScreenLogPrinter.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rect.h"
#include "engine/platform/Screen.h"
#include "engine/ui/GUI.h"

ENGINE_COMPONENT(Velmora::Util::ScreenLogPrinter::_Printer)

namespace Velmora::Util {

const std::array<engine::Color, 6> ScreenLogPrinter::_Printer::_colors{
    engine::Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f),  // yellow
    engine::Color(0.0f, 1.0f, 1.0f, 1.0f),                      // cyan
    engine::Color(0.0f, 1.0f, 0.0f, 1.0f),                      // green
    engine::Color(1.0f, 0.0f, 1.0f, 1.0f),                      // magenta
    engine::Color(1.0f, 1.0f, 1.0f, 1.0f),                      // white
    engine::Color(0.0f, 0.0f, 1.0f, 1.0f),                      // blue
};

std::unique_ptr<ScreenLogPrinter>& ScreenLogPrinter::Slot() {
    static std::unique_ptr<ScreenLogPrinter> instance;
    return instance;
}

ScreenLogPrinter& ScreenLogPrinter::Instance() {
    std::unique_ptr<ScreenLogPrinter>& instance = Slot();
    if (!instance) instance.reset(new ScreenLogPrinter());
    // Runs on every access, so a component lost with its engine is replaced the next time anyone
    // asks.
    instance->CreatePrinter();
    return *instance;
}

ScreenLogPrinter::IPrinterHandler& ScreenLogPrinter::GetPrinterHandler(const std::string& key) {
    auto it = _handlerSet.find(key);
    if (it == _handlerSet.end()) {
        it = _handlerSet.emplace(key, std::make_unique<PrinterHandler>(key)).first;
        // The map owns the handler; this list only points at it, and the position here fixes the
        // line's row and colour.
        _handlers.push_back(it->second.get());
    }
    return *it->second;
}

void ScreenLogPrinter::SetUseDebugLogScreen(bool value) {
    if (value == _useDebugLogScreen) return;
    _useDebugLogScreen = value;
    if (value) {
        CreatePrinter();
    } else {
        DestroyPrinter();
    }
}

void ScreenLogPrinter::CreatePrinter() {
    // Does nothing while a component is alive, so repeated calls never stack a second one.
    if (_printer || !_useDebugLogScreen || !engine::Engine::HasCurrent()) return;
    engine::GameObject* go = engine::GameObject::Create("DISDebugScreenPrinter");
    _printer = go->AddComponent<_Printer>();
    engine::Object::DontDestroyOnLoad(go);
}

void ScreenLogPrinter::DestroyPrinter() {
    if (_Printer* printer = _printer.get()) engine::Object::Destroy(printer->gameObject());
    _printer.Reset();
}

void ScreenLogPrinter::_Printer::OnGUI() {
    // Reads the slot directly, because Instance() would create the printer as a side effect of
    // drawing.
    if (!Slot()) return;
    const ScreenLogPrinter& owner = *Slot();
    if (!owner._useDebugLogScreen || owner._handlers.empty()) return;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const engine::Rect safe = engine::Screen::safeArea();
    // The safe area is measured from the bottom and GUI from the top: height 2000, y 100 and safe
    // height 1800 give 115.
    const float top = engine::Mathf::Approximately(safe.height, h) ? 15.0f : h - safe.y - safe.height + 15.0f;

    engine::GUIStyle style;
    style.alignment = engine::TextAnchor::UpperLeft;
    style.fontSize = owner._fontSize;
    style.fontStyle = engine::FontStyle::Bold;
    const float boxWidth = 0.1f * w;
    const float boxHeight = owner._heightNormal * h;
    for (std::size_t i = 0; i < owner._handlers.size(); ++i) {
        const PrinterHandler& handler = *owner._handlers[i];
        const std::string text = "[" + handler.Key() + "] " + handler.Log();
        const float y = top + owner._spacingNormal * h * static_cast<float>(i);
        style.normal.textColor = engine::Color(0, 0, 0, 1);
        // The text is drawn four times in black, shifted diagonally, before the coloured pass
        // covers the middle.
        for (const engine::Vector2& d : _shadowOffsets) {
            engine::GUI::Label(engine::Rect(15.0f + d.x, y + d.y, boxWidth, boxHeight), text, style);
        }
        // Colours repeat after six lines, so index 6 is yellow again.
        style.normal.textColor = _colors[i % _colors.size()];
        engine::GUI::Label(engine::Rect(15.0f, y, boxWidth, boxHeight), text, style);
    }
}

}  // namespace Velmora::Util
