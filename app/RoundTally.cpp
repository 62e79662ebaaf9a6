/*
 * Builds one round's result from the stream of game events. round_start opens the tally, the
 * events after it add to the line of the prankster they name, and round_end fills in places and
 * scores and closes it. Each ranking leaves its leader in leaders_, which is looked through only
 * at the end, when the time of the last stretch is known. Write() and Read() carry a result as
 * text.
 */
#include "app/RoundTally.h"

namespace ringaway_app {

int RoundTally::Slot(const std::string& who) {
    if (who == "player") return 0;
    // The exact length keeps out names such as "bot10"; "bot3" gives 3.
    if (who.size() == 4 && who.compare(0, 3, "bot") == 0 && who[3] >= '1' && who[3] <= '4') return who[3] - '0';
    return -1;
}

void RoundTally::OnGameEvent(double t, int /*frame*/, const nlohmann::ordered_json& event) {
    if (result_.ended) return;
    const std::string ev = event.value("ev", "");
    auto slotOf = [&](const char* key) {
        const auto it = event.find(key);
        // A missing key, or a value that is not a string, counts as an unknown name, so the
        // callers only test for -1.
        return it != event.end() && it->is_string() ? Slot(it->get<std::string>()) : -1;
    };
    if (ev == "round_start") {
        started_ = true;
        result_.scene = event.value("scene", 0);
        return;
    }
    if (!started_) return;
    if (ev == "board") {
        const int s = slotOf("who");
        // Boarding without a payment is not a ring.
        if (s >= 0 && event.value("paid", 0) > 0) ++result_.lines[s].rings;
    } else if (ev == "stun") {
        const int s = slotOf("who");
        if (s >= 0 && event.value("phase", "") == "begin") ++result_.lines[s].stuns;
    } else if (ev == "catch") {
        const int s = slotOf("target");
        if (s >= 0) ++result_.lines[s].caught;
    } else if (ev == "ranking") {
        const auto order = event.find("order");
        if (order != event.end() && order->is_array() && !order->empty() && order->front().is_string()) {
            leaders_.emplace_back(t, order->front().get<std::string>());
        }
    } else if (ev == "round_end") {
        const auto order = event.find("order");
        const auto scores = event.find("scores");
        // Returns before `ended` is set, so a later complete round_end can still close the round.
        if (order == event.end() || scores == event.end() || !order->is_array() || !scores->is_array()) return;
        for (std::size_t i = 0; i < order->size() && i < scores->size(); ++i) {
            const int s = (*order)[i].is_string() ? Slot((*order)[i].get<std::string>()) : -1;
            if (s < 0 || !(*scores)[i].is_number_integer()) continue;
            // The place is the position in `order`: ["bot2", "player"] with [30, 25] makes bot2
            // first with 30 and the player second with 25. An entry skipped above still uses up
            // its place.
            result_.lines[s].rank = static_cast<int>(i) + 1;
            result_.lines[s].score = (*scores)[i].get<int>();
        }
        // Any change of leader from one ranking to the next within the last 30 s.
        const double from = t - LATE_SECONDS;
        std::string before;
        for (const auto& [when, who] : leaders_) {
            // `before` also follows the rankings ahead of the window, so the first one inside it
            // has something to compare with. For a round ending at 100, player leading at 65 and
            // bot1 at 75 count as a late change; a change at exactly 70 does not.
            if (when > from && !before.empty() && who != before) result_.leaderChangedLate = true;
            before = who;
        }
        result_.ended = true;
    }
}

std::string RoundTally::Write(const Result& r) {
    nlohmann::json lines = nlohmann::json::array();
    // The five numbers have no names, so their order must match the one Read() expects.
    for (const Line& l : r.lines) lines.push_back({l.rank, l.score, l.rings, l.stuns, l.caught});
    return nlohmann::json{{"scene", r.scene}, {"ended", r.ended}, {"late", r.leaderChangedLate}, {"lines", lines}}.dump();
}

bool RoundTally::Read(const std::string& text, Result& r) {
    // With exceptions turned off, malformed text comes back as a discarded value.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    try {
        // Fields are stored as they are read, so `r` may be partly overwritten when the answer is
        // false. A missing key or a wrong type throws and ends in the catch below.
        r.scene = j.at("scene").get<int>();
        r.ended = j.at("ended").get<bool>();
        r.leaderChangedLate = j.at("late").get<bool>();
        const nlohmann::json& lines = j.at("lines");
        if (!lines.is_array() || lines.size() != PRANKSTERS) return false;
        for (std::size_t i = 0; i < PRANKSTERS; ++i) {
            const nlohmann::json& l = lines[i];
            r.lines[i] = {l.at(0).get<int>(), l.at(1).get<int>(), l.at(2).get<int>(), l.at(3).get<int>(),
                          l.at(4).get<int>()};
        }
    } catch (const nlohmann::json::exception&) {
        return false;
    }
    return true;
}

}  // namespace ringaway_app
