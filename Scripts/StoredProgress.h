#pragma once

#include <string_view>

// The progress kept between launches in the engine's preferences: "Stage",
// the stage number to play next (1 or more), and "Score", the total of the
// player's round scores (0 or more). Check() reports and drops stored values
// the game cannot use (out of range, or under a key the game does not store,
// such as a misspelt "stage"), so every read after it gets the default; the
// store keeps the damaged file as it was.
class StoredProgress {
public:
    static constexpr std::string_view STAGE_KEY = "Stage";
    static constexpr int STAGE_DEFAULT = 1;
    static constexpr std::string_view SCORE_KEY = "Score";
    static constexpr int SCORE_DEFAULT = 0;

    static constexpr std::string_view DAMAGE_NOTICE = "Progress could not be read; starting from Stage 1";

    static void Check();
    // True once per run, when the stored progress was damaged and the first
    // stage is played instead (never on a first launch, which has no file).
    static bool TakeDamageNotice();
    // Lets the next TakeDamageNotice answer again (a new run, in tests).
    static void ForgetDamageNotice();
    // Check(), then the stored stage number or STAGE_DEFAULT.
    static int Stage();
    // Check(), then the stored total score or SCORE_DEFAULT.
    static int Score();
    // Stores both in one write.
    static void Store(int stage, int score);
};
