#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/EventReporter.h"
#include "app/EventSink.h"

namespace ringaway_app {

// Writes the game's events as JSON Lines: one object per line, "t" (scene
// time, four decimals), "frame" and "ev" first, so that two runs with the
// same seed give the same bytes. While open it listens to the game.
class EventLog : public EventSink {
public:
    EventLog() = default;
    ~EventLog() override;
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Creates or truncates `path` and starts listening; on failure returns
    // false with `error` naming the file.
    bool Open(const std::filesystem::path& path, std::string& error);
    // Stops listening, flushes and closes; returns false when a write failed.
    bool Close();

    bool IsOpen() const { return _out.is_open(); }
    std::size_t LineCount() const { return _lines; }
    const std::filesystem::path& Path() const { return _path; }

    void OnGameEvent(double t, int frame, const nlohmann::ordered_json& event) override;

private:
    std::unique_ptr<EventReporter> _reporter;
    std::ofstream _out;
    std::filesystem::path _path;
    std::string _line;
    std::size_t _lines = 0;
};

}  // namespace ringaway_app
