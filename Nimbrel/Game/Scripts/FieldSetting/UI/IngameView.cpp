/*
 * Draws the live standings during play. Init slides the rows in and sets _isPlaying, and until
 * then RefreshRanking does nothing. A refresh writes the row texts, gives the first row its
 * coloured rank, sets the backgrounds and last decides whether the bottom row is seen. That order
 * matters, as the later steps overwrite or settle what the row loop left.
 */
#include "Nimbrel/Game/Scripts/FieldSetting/UI/IngameView.h"

#include <cstddef>

#include "Scripts/Ditcher.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/tween/ShortcutExtensions.h"

ENGINE_COMPONENT(Tarvick::Field::IngameView)

using namespace engine;

namespace Tarvick::Field {

namespace {
constexpr const char* LEADER_RANK = "<color=#ffff00ff>1st</color>";

void SetText(const Ref<TextLabel>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}
}  // namespace

void IngameView::VisitOwnFields(FieldVisitor& v) {
    // The engine:: prefix is needed, as the bare name Field means the enclosing namespace here.
    engine::Field(v, "_playerRankBGColor", _playerRankBGColor);
    engine::Field(v, "_enemyRankBGColor", _enemyRankBGColor);
    engine::Field(v, "_inGameRankBGs", _inGameRankBGs);
}

void IngameView::Init() {
    for (const Rank& row : LIST_CLS_Rank) ShowRTF(1.0f, row.RTF_Self.get(), false);
    _isPlaying = true;
}

// Takes the current position as the resting place, so call it while the row is at rest. With
// isLeftToRight false, a row 300 wide resting at x = 0 jumps to x = 300 and slides back to 0.
void IngameView::ShowRTF(float duration, RectTransform* targetRTF, bool isLeftToRight) {
    if (targetRTF == nullptr || !targetRTF->gameObject()->activeSelf()) return;
    const Vector2 pos = targetRTF->anchoredPosition();
    const float width = targetRTF->rect().width;
    targetRTF->SetAnchoredPosition(Vector2(isLeftToRight ? -width : width, pos.y));
    tween::DOAnchorPos(targetRTF, pos, duration).SetEase(tween::Ease::OutExpo);
}

std::string IngameView::GetRankText(int num) {
    switch (num) {
        case 1: return std::to_string(num) + "st";
        case 2: return std::to_string(num) + "nd";
        case 3: return std::to_string(num) + "rd";
        default: return std::to_string(num) + "th";
    }
}

void IngameView::RefreshRanking(int playerRank, const std::vector<Ditcher*>& rankingData, const Ditcher* player) {
    if (!_isPlaying) return;
    const int rows = static_cast<int>(LIST_CLS_Rank.size());
    if (rows == 0) return;
    const int playerScore = player != nullptr ? player->Score() : 0;
    const std::string playerDesc = GetRankText(playerRank) + "  " + Ditcher::PLAYER_NAME;

    for (int n = 1; n <= rows; ++n) {
        const Rank& row = LIST_CLS_Rank[static_cast<std::size_t>(n - 1)];
        // With 5 rows and a playerRank of 8, row 5 becomes the player's and reads 8th, while rows
        // 1 to 4 keep the leaders. With a playerRank of 2, row 2 is the player's.
        if ((n == rows && playerRank >= rows) || n == playerRank) {
            SetText(row.TMP_Desc, playerDesc);
            SetText(row.TMP_Level, std::to_string(playerScore));
            continue;
        }
        // Rows read the standings by position; rows beyond the entries are hidden.
        const std::size_t index = static_cast<std::size_t>(n - 1);
        const Ditcher* entry = index < rankingData.size() ? rankingData[index] : nullptr;
        // The bottom row is left out here because the last step of this method sets its
        // visibility.
        if (GameObject* go = row.GO_Self.get(); go != nullptr && n < rows) go->SetActive(entry != nullptr);
        if (entry == nullptr) continue;
        SetText(row.TMP_Desc, GetRankText(n) + "  " + EnumName(entry->Name()));
        SetText(row.TMP_Level, std::to_string(entry->Score()));
    }

    if (playerRank == 1) {
        SetText(LIST_CLS_Rank[0].TMP_Desc, std::string(LEADER_RANK) + "  " + Ditcher::PLAYER_NAME);
    } else if (rows > 1 && !rankingData.empty() && rankingData[0] != nullptr) {
        // With a single row that row is the player's: the leader text must not overwrite it.
        SetText(LIST_CLS_Rank[0].TMP_Desc, std::string(LEADER_RANK) + "  " + EnumName(rankingData[0]->Name()));
    }

    // Clamps to the bottom row: with 5 rows, rank 8 gives 5 and rank 2 gives 2.
    const int playerRow = playerRank < rows ? playerRank : rows;
    for (int i = 1; i <= rows; ++i) {
        const Rank& row = LIST_CLS_Rank[static_cast<std::size_t>(i - 1)];
        if (!row.IMG_BG) continue;
        const bool isPlayer = i == playerRow;
        row.IMG_BG->SetColor(isPlayer ? _playerRankBGColor : _enemyRankBGColor);
        const std::size_t spriteIndex = isPlayer ? 0 : 1;
        if (spriteIndex < _inGameRankBGs.size()) row.IMG_BG->SetSprite(_inGameRankBGs[spriteIndex]);
    }

    // A player ranked above the bottom row already has a row, so this one is hidden.
    if (GameObject* last = LIST_CLS_Rank.back().GO_Self.get()) last->SetActive(playerRank >= rows);
}

}  // namespace Tarvick::Field
