/*
 * Turns each event it is sent into one line of a file, through a reporter that exists only while
 * the file is open.
 */
#include "app/EventLog.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include <nlohmann/json.hpp>

namespace ringaway_app {

namespace {

void AppendFixed(std::string& out, double value, int decimals) {
    char buffer[64];
    // Independent of the locale; nothing is appended if the number does not fit in the 64
    // characters.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    out.append(buffer, result.ec == std::errc() ? result.ptr : buffer);
}

}  // namespace

EventLog::~EventLog() { Close(); }

bool EventLog::Open(const std::filesystem::path& path, std::string& error) {
    Close();
    _out.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!_out.is_open()) {
        const int code = errno;
        error = "cannot open the event log '" + path.string() + "' for writing" +
                (code != 0 ? std::string(": ") + std::strerror(code) : std::string());
        _out.clear();
        return false;
    }
    _path = path;
    _lines = 0;
    _reporter = std::make_unique<EventReporter>(*this);
    return true;
}

bool EventLog::Close() {
    // The reporter goes first, so that no event arrives for a stream being closed. Closing twice
    // is allowed and returns true.
    _reporter.reset();
    if (!_out.is_open()) return true;
    _out.flush();
    const bool ok = _out.good();
    _out.close();
    return ok;
}

void EventLog::OnGameEvent(double t, int frame, const nlohmann::ordered_json& event) {
    if (!_out.is_open()) return;
    // For {"ev":"play"} at 1.5 s in frame 90 the line is {"t":1.5000,"frame":90,"ev":"play"}: the
    // fields lose their opening brace and lend their closing one.
    _line.assign("{\"t\":");
    AppendFixed(_line, t, 4);
    _line.append(",\"frame\":").append(std::to_string(frame));
    // Invalid UTF-8 is replaced instead of throwing.
    const std::string fields = event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // `fields` is an object: splice its members in after the clock.
    if (fields.size() > 2) _line.append(",").append(fields, 1, std::string::npos);
    else _line.append("}");
    _line.push_back('\n');
    _out.write(_line.data(), static_cast<std::streamsize>(_line.size()));
    ++_lines;
}

}  // namespace ringaway_app
