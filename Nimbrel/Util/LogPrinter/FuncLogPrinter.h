#pragma once

#include <string>
#include <string_view>

namespace Velmora::Util {

class LogClassPrinter;

// One function's printer: its lines carry the function name and, for the
// tagged forms, a step tag ("BEGIN", "CALL | Other", ...). Tagged lines are
// information lines. Without a parent nothing is written.
class FuncLogPrinter {
public:
    FuncLogPrinter(const LogClassPrinter* parent, std::string funcName);

    const std::string& FuncName() const { return _funcName; }

    void Begin(std::string_view log = {}) const;
    void End(std::string_view log = {}) const;
    void Stop(std::string_view log = {}) const;
    void Proc(std::string_view log = {}) const;
    void Call(std::string_view callFuncName, std::string_view log = {}) const;
    void Callback(std::string_view callFuncName, std::string_view log = {}) const;

    void Log(std::string_view log) const;
    void Warning(std::string_view log) const;
    void Error(std::string_view log) const;

private:
    // The tag alone for an empty text, else tag + " | " + text.
    void Tagged(std::string_view type, std::string_view log) const;

    const LogClassPrinter* _parent;
    std::string _funcName;
};

}  // namespace Velmora::Util
