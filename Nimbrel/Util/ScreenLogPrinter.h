#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Nimbrel/Util/BehaviourBase.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/IOnGUI.h"

namespace Velmora::Util {

// Named status lines in the top-left corner of the screen, over everything,
// each in its own colour with a black outline. Any code takes a line by key
// and writes its text. One per process.
class ScreenLogPrinter {
public:
    class IPrinterHandler {
    public:
        virtual ~IPrinterHandler() = default;
        virtual const std::string& Key() const = 0;
        virtual const std::string& Log() const = 0;
        virtual void SetLog(std::string value) = 0;
    };

    class PrinterHandler final : public IPrinterHandler {
    public:
        explicit PrinterHandler(std::string key) : _key(std::move(key)) {}
        const std::string& Key() const override { return _key; }
        const std::string& Log() const override { return _log; }
        void SetLog(std::string value) override { _log = std::move(value); }

    private:
        std::string _key;
        std::string _log;
    };

    // The drawing component, on its own object that survives scene loads.
    class _Printer : public BehaviourBase, public engine::IOnGUI {
        ENGINE_CLASS(_Printer, BehaviourBase)

    public:
        static constexpr std::array<engine::Vector2, 4> _shadowOffsets{
            engine::Vector2{-2, -2}, engine::Vector2{-2, 2}, engine::Vector2{2, -2}, engine::Vector2{2, 2}};
        static const std::array<engine::Color, 6> _colors;

        void OnGUI() override;
    };

    // Created on first use and kept for the process; makes the drawing
    // component (again, in a new engine) unless switched off.
    static ScreenLogPrinter& Instance();

    // The line of `key`, made (empty, last in the drawing order) on first use.
    // Lines live as long as the process, at the same address.
    IPrinterHandler& GetPrinterHandler(const std::string& key);
    const std::vector<PrinterHandler*>& Handlers() const { return _handlers; }

    bool UseDebugLogScreen() const { return _useDebugLogScreen; }
    // Off destroys the drawing component, on makes it again.
    void SetUseDebugLogScreen(bool value);
    int FontSize() const { return _fontSize; }
    void SetFontSize(int value) { _fontSize = value; }
    // Line pitch and line height as fractions of the screen height.
    float SpacingNormal() const { return _spacingNormal; }
    void SetSpacingNormal(float value) { _spacingNormal = value; }
    float HeightNormal() const { return _heightNormal; }
    void SetHeightNormal(float value) { _heightNormal = value; }

    _Printer* Printer() const { return _printer.get(); }

private:
    ScreenLogPrinter() = default;
    void CreatePrinter();
    void DestroyPrinter();

    static std::unique_ptr<ScreenLogPrinter>& Slot();

    engine::Ref<_Printer> _printer;
    bool _useDebugLogScreen = true;
    int _fontSize = 25;
    float _spacingNormal = 0.025f;
    float _heightNormal = 0.02f;
    // Keyed by the text itself, so two keys never share a line.
    std::map<std::string, std::unique_ptr<PrinterHandler>, std::less<>> _handlerSet;
    std::vector<PrinterHandler*> _handlers;
};

}  // namespace Velmora::Util
