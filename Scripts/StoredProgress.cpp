#include "Scripts/StoredProgress.h"

#include "engine/core/PlayerPrefs.h"

using engine::PlayerPrefs;

int StoredProgress::Stage() { return PlayerPrefs::GetInt(STAGE_KEY, STAGE_DEFAULT); }

int StoredProgress::Score() { return PlayerPrefs::GetInt(SCORE_KEY, SCORE_DEFAULT); }

void StoredProgress::Store(int stage, int score) { PlayerPrefs::SetInts({{STAGE_KEY, stage}, {SCORE_KEY, score}}); }
