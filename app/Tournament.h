#pragma once

#include <string>
#include <vector>

#include "app/RoundTally.h"

namespace ringaway_app {

// Self-play: round i of N is the headless game with seed i on stage
// ((i - 1) mod 3) + 1, so the stage scenes take turns, played from no stored
// progress but that stage number, each in a process of its own, `jobs` at a
// time. The results come back in seed order, so the same N gives the same
// table whatever the number of jobs.
class Tournament {
public:
    static constexpr int STAGES = 3;

    // The stage number round `seed` plays.
    static int StageOf(int seed) { return (seed - 1) % STAGES + 1; }

    // Plays rounds 1..count; false with the reason when a round fails.
    static bool Play(int count, int jobs, std::vector<RoundTally::Result>& results, std::string& error);
    // One round in this process.
    static bool PlayRound(int seed, RoundTally::Result& result, std::string& error);

    // The table: finishing places, mean and median scores, rings, stuns and
    // catches per round of the player and each bot slot, and the rounds
    // whose lead changed in the last 30 s.
    static std::string Table(const std::vector<RoundTally::Result>& results);
};

}  // namespace ringaway_app
