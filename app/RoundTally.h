#pragma once

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/EventSink.h"

namespace ringaway_app {

// What one round came to, read from its events: for the player and each bot
// slot the finishing place, the score, the rings paid, the stuns (bumps and
// catches) and the catches by residents, and whether the lead changed hands
// in the round's last LATE_SECONDS. Only the first round a tally sees counts.
class RoundTally : public EventSink {
public:
    static constexpr int PRANKSTERS = 5;  // "player", "bot1" .. "bot4"
    static constexpr double LATE_SECONDS = 30.0;

    struct Line {
        int rank = 0;  // 1 is first
        int score = 0;
        int rings = 0;
        int stuns = 0;
        int caught = 0;
    };
    struct Result {
        int scene = 0;
        bool ended = false;
        bool leaderChangedLate = false;
        std::array<Line, PRANKSTERS> lines{};  // player first, then bot1 .. bot4
    };

    // 0 for "player", 1..4 for "bot1".."bot4", -1 otherwise.
    static int Slot(const std::string& who);

    void OnGameEvent(double t, int frame, const nlohmann::ordered_json& event) override;
    const Result& result() const { return result_; }

    // A result as one line of JSON and back (false on a line that is not one).
    static std::string Write(const Result& result);
    static bool Read(const std::string& line, Result& result);

private:
    Result result_;
    bool started_ = false;
    std::vector<std::pair<double, std::string>> leaders_;  // after each ranking, by time
};

}  // namespace ringaway_app
