#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Nimbrel/Game/Scripts/FieldSetting/UI/RankingView_Base.h"
#include "engine/animation/Animator.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"

class Ditcher;

namespace Tarvick::Field {

// The results screen: fills the rank cards from the final standings, plays
// the intro, waits for a tap and calls the close action one second later.
class RankingView : public RankingView_Base {
    ENGINE_CLASS(RankingView, RankingView_Base)
public:
    using Callback = std::function<void()>;

    static constexpr const char* ANI_HIDE = "Hide";
    static constexpr float CARD_OPEN_TIME = 0.06f;
    static constexpr float CARD_FADE_TIME = 0.06f;
    static constexpr float CARD_INTERVAL = 0.12f;

    // score < 0 hides the score box.
    void Show(const std::vector<Ditcher*>& ranking, const Ditcher* player, int score, Callback closeCallback);
    void Hide();
    // True while a tap would close the view.
    bool IsWaitingForTap() const { return static_cast<bool>(_closeCallback) && !_isClosing; }

    void VisitOwnFields(engine::FieldVisitor& v);
    void Awake() override;

private:
    static std::string GetRankText(int num);
    void FillCards(const std::vector<Ditcher*>& ranking, const Ditcher* player, int playerRank);
    void StyleAsPlayer(RankCard& card);
    void ResetIntro();
    void StartReveal(Callback closeCallback);
    engine::Routine Co_WaitAndClose(float delay, Callback closeCallback);
    engine::Routine Co_Hide();

    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Animator> _animator;
    std::shared_ptr<engine::Sprite> RANKCARD_BRONZE_FLAG;
    std::shared_ptr<engine::Sprite> RANKCARD_SILVER_FLAG;
    std::shared_ptr<engine::Sprite> RANKCARD_GOLD_FLAG;
    std::shared_ptr<engine::Sprite> RANKCARD_PLAYER_BG;
    engine::Color _playerCardColor = engine::Color::white();
    engine::Ref<engine::GameObject> _go;
    Callback _closeCallback;
    bool _isClosing = false;
    // Bumped by every Show, so callbacks of an earlier intro do nothing.
    int _showId = 0;
};

}  // namespace Tarvick::Field
