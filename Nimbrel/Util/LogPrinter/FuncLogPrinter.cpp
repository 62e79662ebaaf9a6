/*
 * Puts a step tag before a message and hands it, with the stored function name, to the parent
 * class printer, which builds the line and decides whether to write it. The step methods all go
 * through Tagged; Log, Warning and Error pass their text on untagged.
 */
#include "Nimbrel/Util/LogPrinter/FuncLogPrinter.h"

#include "Nimbrel/Util/LogPrinter/LogClassPrinter.h"

namespace Velmora::Util {

// The parent is held by plain pointer and not owned, so it must outlive this printer.
FuncLogPrinter::FuncLogPrinter(const LogClassPrinter* parent, std::string funcName)
    : _parent(parent), _funcName(std::move(funcName)) {}

void FuncLogPrinter::Tagged(std::string_view type, std::string_view log) const {
    if (_parent == nullptr) return;
    if (log.empty()) {
        _parent->Log(_funcName, type);
        return;
    }
    std::string text(type);
    text.append(" | ").append(log);
    _parent->Log(_funcName, text);
}

void FuncLogPrinter::Begin(std::string_view log) const { Tagged("BEGIN", log); }
void FuncLogPrinter::End(std::string_view log) const { Tagged("END", log); }
void FuncLogPrinter::Stop(std::string_view log) const { Tagged("STOP", log); }
void FuncLogPrinter::Proc(std::string_view log) const { Tagged("PROC", log); }

// The called name becomes part of the tag: Call("Load", "id 3") sends "CALL | Load | id 3", and
// without a text "CALL | Load".
void FuncLogPrinter::Call(std::string_view callFuncName, std::string_view log) const {
    Tagged("CALL | " + std::string(callFuncName), log);
}

void FuncLogPrinter::Callback(std::string_view callFuncName, std::string_view log) const {
    Tagged("CALLBACK | " + std::string(callFuncName), log);
}

void FuncLogPrinter::Log(std::string_view log) const {
    if (_parent != nullptr) _parent->Log(_funcName, log);
}

void FuncLogPrinter::Warning(std::string_view log) const {
    if (_parent != nullptr) _parent->Warning(_funcName, log);
}

void FuncLogPrinter::Error(std::string_view log) const {
    if (_parent != nullptr) _parent->Error(_funcName, log);
}

}  // namespace Velmora::Util
