#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Velmora::Util {

class FuncLogPrinter;

// Writes a class's messages to the engine log as "[Velmora.Class.Func] text";
// can be switched off per class, which silences its function printers too.
class LogClassPrinter {
public:
    static constexpr std::string_view VelmoraSign = "Velmora";

    // A colour without a leading "#" gets one ("" becomes "#").
    LogClassPrinter(std::string className, std::string colorHex);
    ~LogClassPrinter();
    LogClassPrinter(const LogClassPrinter&) = delete;
    LogClassPrinter& operator=(const LogClassPrinter&) = delete;

    const std::string& ClassName() const { return _className; }
    const std::string& ColorHex() const { return _colorHex; }
    bool Enable() const { return _enable; }
    void SetEnable(bool value) { _enable = value; }

    void Log(std::string_view funcName, std::string_view log) const;
    void Warning(std::string_view funcName, std::string_view log) const;
    void Error(std::string_view funcName, std::string_view log) const;

    // Created on the first request for a name, the same one afterwards; lives as long as this printer.
    FuncLogPrinter& GetFuncPrinter(const std::string& funcName);

private:
    std::string Line(std::string_view funcName, std::string_view log) const;

    std::map<std::string, std::unique_ptr<FuncLogPrinter>, std::less<>> _funcPrinterSet;
    std::string _className;
    std::string _colorHex;
    bool _enable = true;
};

}  // namespace Velmora::Util
