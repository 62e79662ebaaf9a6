#pragma once

// The progress the game keeps in the engine's key/value store: "Stage", the
// stage the title offers next (1 or more; 1 when none is stored), and
// "Score", the score of all finished rounds (0 or more; 0 when none).
// Check() reports and drops stored values the game cannot use (out of range,
// or under a key the game does not store, such as a misspelt "stage"), so
// every read after it gets the default; the store keeps the file as it was.
class Progress {
public:
    static constexpr const char* STAGE_KEY = "Stage";
    static constexpr const char* SCORE_KEY = "Score";
    static constexpr int FIRST_STAGE = 1;

    static void Check();
    // Check(), then the stored value or its default.
    static int StoredStage();
    static int StoredScore();
};
