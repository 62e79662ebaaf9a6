#pragma once

#include <string_view>

// The progress kept between launches in the engine's preferences: the stage
// number to play next and the total of the player's round scores.
class StoredProgress {
public:
    static constexpr std::string_view STAGE_KEY = "Stage";
    static constexpr int STAGE_DEFAULT = 1;
    static constexpr std::string_view SCORE_KEY = "Score";
    static constexpr int SCORE_DEFAULT = 0;

    // The stored stage number, or STAGE_DEFAULT.
    static int Stage();
    // The stored total score, or SCORE_DEFAULT.
    static int Score();
    // Stores both in one write.
    static void Store(int stage, int score);
};
