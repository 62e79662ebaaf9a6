/*
 * Sends log messages of four levels through Write to one process-wide sink, which is stderr until
 * SetSink installs another. Exceptions are reduced to their message text first.
 */
#include "engine/core/Debug.h"

#include <cstdio>
#include <string>
#include <utility>

namespace engine {

namespace {

// One write per line; every byte of the message is written (a NUL does not end it).
void DefaultSink(LogType type, std::string_view message) {
    // A warning "low" becomes "[warning] low" and a newline.
    std::string line = "[";
    line += Debug::TypeName(type);
    line += "] ";
    line += message;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

Debug::Sink& CurrentSink() {
    static Debug::Sink sink = DefaultSink;
    return sink;
}

}  // namespace

const char* Debug::TypeName(LogType type) {
    switch (type) {
        case LogType::Log: return "info";
        case LogType::Warning: return "warning";
        case LogType::Error: return "error";
        case LogType::Exception: return "exception";
    }
    // Reached only by a value outside the enumerators.
    return "info";
}

void Debug::Write(LogType type, std::string_view message) {
    // Copy so a sink that replaces itself while logging stays valid.
    Sink sink = CurrentSink();
    sink(type, message);
}

void Debug::Log(std::string_view message) { Write(LogType::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message); }

void Debug::LogException(const std::exception& e) { Write(LogType::Exception, e.what()); }

void Debug::LogException(std::exception_ptr e) {
    // Rethrowing a null exception_ptr is undefined, so it is dropped here.
    if (!e) return;
    try {
        // An exception_ptr cannot be inspected directly; rethrowing lets the handlers sort out its
        // type.
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        Write(LogType::Exception, ex.what());
    } catch (...) {
        Write(LogType::Exception, "unknown exception");
    }
}

Debug::Sink Debug::SetSink(Sink sink) {
    // The moved-from sink is left unspecified, but the next line always assigns it. The returned
    // sink can be passed back later to restore it.
    Sink previous = std::move(CurrentSink());
    CurrentSink() = sink ? std::move(sink) : Sink(DefaultSink);
    return previous;
}

}  // namespace engine
