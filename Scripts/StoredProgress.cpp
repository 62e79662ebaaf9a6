/*
 * Keeps the stage and score in PlayerPrefs, checking the stored values before each read so that a
 * rejected one falls back to its default.
 */
#include "Scripts/StoredProgress.h"

#include <string>

#include "engine/core/PlayerPrefs.h"

using engine::PlayerPrefs;

void StoredProgress::Check() {
    const std::string stageKey(STAGE_KEY), scoreKey(SCORE_KEY);
    // The default doubles as the lower bound: a missing key reads as 1 and passes, while a stored
    // 0 is rejected.
    if (PlayerPrefs::GetInt(STAGE_KEY, STAGE_DEFAULT) < STAGE_DEFAULT) {
        PlayerPrefs::RejectValue(stageKey, "is below the first stage; stage " + std::to_string(STAGE_DEFAULT) +
                                               " is played instead");
    }
    if (PlayerPrefs::GetInt(SCORE_KEY, SCORE_DEFAULT) < SCORE_DEFAULT) {
        PlayerPrefs::RejectValue(scoreKey, "is negative; 0 is used instead");
    }
    for (const std::string& key : PlayerPrefs::Keys()) {
        if (key == STAGE_KEY || key == SCORE_KEY) continue;
        PlayerPrefs::RejectValue(key, "is under a key the game does not store (only \"" + stageKey + "\" and \"" +
                                          scoreKey + "\"); it is left out");
    }
}

namespace {
bool g_damageNoticed = false;
}  // namespace

bool StoredProgress::TakeDamageNotice() {
    if (g_damageNoticed) return false;
    // Stage() comes first, so its Check() has run before damage is asked about. A stage above the
    // first gives no notice, and a false answer leaves the flag unset for later calls.
    if (Stage() != STAGE_DEFAULT || !PlayerPrefs::LoadFoundDamage()) return false;
    g_damageNoticed = true;
    return true;
}

void StoredProgress::ForgetDamageNotice() { g_damageNoticed = false; }

int StoredProgress::Stage() {
    Check();
    return PlayerPrefs::GetInt(STAGE_KEY, STAGE_DEFAULT);
}

int StoredProgress::Score() {
    Check();
    return PlayerPrefs::GetInt(SCORE_KEY, SCORE_DEFAULT);
}

void StoredProgress::Store(int stage, int score) { PlayerPrefs::SetInts({{STAGE_KEY, stage}, {SCORE_KEY, score}}); }
