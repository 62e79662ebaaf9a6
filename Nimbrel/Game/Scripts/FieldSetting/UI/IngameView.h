#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Nimbrel/Game/Scripts/FieldSetting/UI/IngameView_Base.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"

class Ditcher;

namespace Tarvick::Field {

// The live standings panel: the leading pranksters, and the player's row
// always on it (the last row shows the player when it ranks there or lower).
class IngameView : public IngameView_Base {
    ENGINE_CLASS(IngameView, IngameView_Base)
public:
    // Slides the rows in and starts accepting refreshes.
    void Init();
    // playerRank is 1-based; rankingData holds every prankster, best first.
    void RefreshRanking(int playerRank, const std::vector<Ditcher*>& rankingData, const Ditcher* player);
    bool IsPlaying() const { return _isPlaying; }

    void VisitOwnFields(engine::FieldVisitor& v);

private:
    void ShowRTF(float duration, engine::RectTransform* targetRTF, bool isLeftToRight);
    static std::string GetRankText(int num);

    engine::Color _playerRankBGColor = engine::Color::white();
    engine::Color _enemyRankBGColor = engine::Color::white();
    std::vector<std::shared_ptr<engine::Sprite>> _inGameRankBGs;
    bool _isPlaying = false;
};

}  // namespace Tarvick::Field
