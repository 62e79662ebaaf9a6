/*
 * Formats messages with class and function names and sends them to the engine log at three levels.
 * It also makes and owns the function printers, which call back into Log, Warning and Error, so
 * the one switch here governs both.
 */
#include "Nimbrel/Util/LogPrinter/LogClassPrinter.h"

#include "Nimbrel/Util/LogPrinter/FuncLogPrinter.h"
#include "engine/core/Debug.h"

namespace Velmora::Util {

LogClassPrinter::LogClassPrinter(std::string className, std::string colorHex)
    : _className(std::move(className)),
      _colorHex(!colorHex.empty() && colorHex.front() == '#' ? std::move(colorHex) : "#" + colorHex) {}

// Defined here, where FuncLogPrinter is complete, because destroying the unique_ptr entries needs
// the full type.
LogClassPrinter::~LogClassPrinter() = default;

std::string LogClassPrinter::Line(std::string_view funcName, std::string_view log) const {
    std::string line;
    // The 5 counts the opening bracket, two dots, the closing bracket and the space.
    line.reserve(VelmoraSign.size() + _className.size() + funcName.size() + log.size() + 5);
    line.append("[").append(VelmoraSign).append(".").append(_className).append(".").append(funcName).append("] ");
    line.append(log);
    return line;
}

void LogClassPrinter::Log(std::string_view funcName, std::string_view log) const {
    if (_enable) engine::Debug::Log(Line(funcName, log));
}

void LogClassPrinter::Warning(std::string_view funcName, std::string_view log) const {
    if (_enable) engine::Debug::LogWarning(Line(funcName, log));
}

void LogClassPrinter::Error(std::string_view funcName, std::string_view log) const {
    if (_enable) engine::Debug::LogError(Line(funcName, log));
}

FuncLogPrinter& LogClassPrinter::GetFuncPrinter(const std::string& funcName) {
    auto it = _funcPrinterSet.find(funcName);
    if (it == _funcPrinterSet.end()) {
        // The new printer keeps this as its parent. Returned references survive later insertions,
        // since the map owns the printers through pointers.
        it = _funcPrinterSet.emplace(funcName, std::make_unique<FuncLogPrinter>(this, funcName)).first;
    }
    return *it->second;
}

}  // namespace Velmora::Util
