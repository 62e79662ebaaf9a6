/*
 * Reads the stored stage and score, running Check before each read so that unusable values have
 * been rejected by then.
 */
#include "Scripts/Progress.h"

#include <string>

#include "engine/core/PlayerPrefs.h"

using engine::PlayerPrefs;

void Progress::Check() {
    // A missing key yields the default, which passes this test, so an empty store reports nothing.
    if (PlayerPrefs::GetInt(STAGE_KEY, FIRST_STAGE) < FIRST_STAGE) {
        PlayerPrefs::RejectValue(STAGE_KEY, "is below the first stage; stage " + std::to_string(FIRST_STAGE) +
                                                " is played instead");
    }
    if (PlayerPrefs::GetInt(SCORE_KEY, 0) < 0) PlayerPrefs::RejectValue(SCORE_KEY, "is negative; 0 is used instead");
    // Both known keys were judged by value above; here any other key is rejected whatever it
    // holds.
    for (const std::string& key : PlayerPrefs::Keys()) {
        if (key == STAGE_KEY || key == SCORE_KEY) continue;
        PlayerPrefs::RejectValue(key, std::string("is under a key the game does not store (only \"") + STAGE_KEY +
                                          "\" and \"" + SCORE_KEY + "\"); it is left out");
    }
}

int Progress::StoredStage() {
    Check();
    return PlayerPrefs::GetInt(STAGE_KEY, FIRST_STAGE);
}

int Progress::StoredScore() {
    Check();
    return PlayerPrefs::GetInt(SCORE_KEY, 0);
}
