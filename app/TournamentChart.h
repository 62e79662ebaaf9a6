#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/RoundTally.h"

namespace ringaway_app {

// A tournament's picture as PNG: on the left the score distributions of the
// player and of the bots (the share of rounds per band of 10 points), on the
// right how often each finishes in each place. Drawn pixel by pixel with a
// small built-in font; no plotting program.
class TournamentChart {
public:
    static constexpr int WIDTH = 960;
    static constexpr int HEIGHT = 540;

    // false with the reason (naming the file) when it cannot be written.
    static bool Write(const std::vector<RoundTally::Result>& results, const std::filesystem::path& file,
                      std::string& error);
};

}  // namespace ringaway_app
