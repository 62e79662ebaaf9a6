/*
 * Runs the results screen from Show to the close action. Show works out the player's rank, fills
 * the cards, resets the intro and starts a tween timeline, which leads to StartReveal and then
 * Co_WaitAndClose. The steps that lead to closing carry the _showId they began with and stop if a
 * newer Show has changed it. Input on the canvas group stays off until the wait for the cards is
 * over. Hide is a separate path that blocks input again and plays the hide animation.
 */
#include "Nimbrel/Game/Scripts/FieldSetting/UI/RankingView.h"

#include <cstddef>

#include "Nimbrel/Game/Scripts/SimpleLerp.h"
#include "Nimbrel/Util/CoroutineUtil.h"
#include "Nimbrel/Util/Extensions/BehaviourExtensions.h"
#include "Scripts/Ditcher.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/YieldInstructions.h"
#include "engine/ui/tween/DOTween.h"
#include "engine/ui/tween/Sequence.h"
#include "engine/ui/tween/ShortcutExtensions.h"

ENGINE_COMPONENT(Tarvick::Field::RankingView)

using namespace engine;

namespace Tarvick::Field {

namespace {

void SetText(const Ref<TextLabel>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

void SetActive(GameObject* go, bool active) {
    if (go != nullptr) go->SetActive(active);
}

// Switches the whole game object that a component sits on. For a Ref to a GameObject, pass get()
// so that the overload above is chosen.
template <class C>
void SetActive(const Ref<C>& component, bool active) {
    if (component) component->gameObject()->SetActive(active);
}

void SetTextColor(const Ref<TextLabel>& label, const Color& color) {
    if (label) label->SetColor(color);
}

}  // namespace

// The run-time state (_closeCallback, _isClosing and _showId) is left out.
void RankingView::VisitOwnFields(FieldVisitor& v) {
    engine::Field(v, "_canvasGroup", _canvasGroup);
    engine::Field(v, "_animator", _animator);
    engine::Field(v, "RANKCARD_BRONZE_FLAG", RANKCARD_BRONZE_FLAG);
    engine::Field(v, "RANKCARD_SILVER_FLAG", RANKCARD_SILVER_FLAG);
    engine::Field(v, "RANKCARD_GOLD_FLAG", RANKCARD_GOLD_FLAG);
    engine::Field(v, "RANKCARD_PLAYER_BG", RANKCARD_PLAYER_BG);
    engine::Field(v, "_playerCardColor", _playerCardColor);
    engine::Field(v, "_go", _go);
}

// Co_WaitAndClose switches _go on once the screen has been tapped.
void RankingView::Awake() { SetActive(_go.get(), false); }

std::string RankingView::GetRankText(int num) {
    switch (num) {
        case 1: return std::to_string(num) + "st";
        case 2: return std::to_string(num) + "nd";
        case 3: return std::to_string(num) + "rd";
        default: return std::to_string(num) + "th";
    }
}

void RankingView::Show(const std::vector<Ditcher*>& ranking, const Ditcher* player, int score,
                       Callback closeCallback) {
    // Cuts off the pending steps of an earlier Show, whose close callback is then dropped if it
    // has not run yet.
    ++_showId;
    _closeCallback = nullptr;
    _isClosing = false;
    if (_canvasGroup) {
        _canvasGroup->SetInteractable(false);
        _canvasGroup->SetBlocksRaycasts(false);
    }

    // Starts one past the end, which stays the rank if player is not in the list: 9 entries give
    // 10th.
    int playerRank = static_cast<int>(ranking.size()) + 1;
    for (std::size_t i = 0; i < ranking.size(); ++i) {
        if (ranking[i] == player) {
            playerRank = static_cast<int>(i) + 1;
            break;
        }
    }
    SetText(CLS_Rank.TMP_PlayerRank, GetRankText(playerRank));
    if (score < 0) {
        SetActive(CLS_Score.GO_Self.get(), false);
    } else {
        SetText(CLS_Score.TMP_PlayerSCore, std::to_string(score));
    }
    FillCards(ranking, player, playerRank);
    ResetIntro();

    // Copied so that both checks below, at the end of the timeline and after the extra 0.2 s,
    // compare with the Show that made them.
    const int showId = _showId;
    auto reveal = [this, showId, callback = std::move(closeCallback)]() mutable {
        if (showId != _showId) return;
        Velmora::Util::BehaviourExtensions::Invoke(*this, Velmora::Util::CoroutineUtil::WaitForSeconds(0.2),
                                                   [this, showId, callback]() {
                                                       if (showId == _showId) StartReveal(callback);
                                                   });
    };
    // The fade takes 0 to 0.2 s, the halo 0.2 to 0.6 s and the title 0.65 to 0.95 s, so the cards
    // start to open about 1.15 s in. A part that is not set is replaced by an empty stretch of the
    // same length, which keeps these times.
    tween::Sequence timeline = tween::DOTween::Sequence();
    timeline.SetLink(gameObject());
    if (_canvasGroup) timeline.Append(tween::DOFade(_canvasGroup.get(), 1.0f, 0.2f).SetEase(tween::Ease::Linear));
    else timeline.AppendInterval(0.2f);
    if (IMG_halo) {
        timeline.Append(tween::DOScale(IMG_halo->transform(), Vector3(1.0f, 1.0f, 1.0f), 0.4f)
                            .SetEase(tween::Ease::OutBack));
    } else {
        timeline.AppendInterval(0.4f);
    }
    if (GO_Title) {
        timeline.Insert(0.65f, tween::DOScale(GO_Title->transform(), Vector3(1.0f, 1.0f, 1.0f), 0.3f)
                                   .SetEase(tween::Ease::OutBack));
    } else {
        // Does nothing but fill the title's slot, since the reveal is appended at the end of the
        // timeline and would otherwise come sooner.
        timeline.Insert(0.65f, tween::DOTween::To([] { return 0.0f; }, [](float) {}, 1.0f, 0.3f));
    }
    timeline.InsertCallback(0.65f, [this, showId] {
        if (showId != _showId || !PTC_Paper) return;
        PTC_Paper->Simulate(0.0f, true, true);
        PTC_Paper->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
        PTC_Paper->Play();
    });
    timeline.AppendCallback(std::move(reveal));
}

// With 5 cards and the player 8th, cards 1 to 4 show the leaders and card 5 shows the player as
// 8th. With the player 2nd, card 2 is the player's and card 5 shows the fifth entry.
void RankingView::FillCards(const std::vector<Ditcher*>& ranking, const Ditcher* player, int playerRank) {
    const std::vector<Ditcher*> entries = ranking;
    const int cards = static_cast<int>(LIST_CLS_RankCard.size());
    bool playerShown = false;
    for (int n = 1; n <= cards; ++n) {
        RankCard& card = LIST_CLS_RankCard[static_cast<std::size_t>(n - 1)];
        const std::size_t index = static_cast<std::size_t>(n - 1);
        const Ditcher* e = index < entries.size() ? entries[index] : nullptr;
        const bool playerBelow = n == cards && !playerShown && e != player;
        // The last card goes to the player if no earlier card did, even when the standings are too
        // short to reach it.
        const bool isPlayerCard = e == player || (n == cards && !playerShown);
        // Cards beyond the standings are hidden rather than read out of range.
        if (e == nullptr && !isPlayerCard) {
            SetActive(card.GO_Self.get(), false);
            continue;
        }
        SetActive(card.GO_Self.get(), true);

        std::string name = Ditcher::PLAYER_NAME;
        // PLAYER_NAME stays for an Unnamed entry and for a player brought up to the last card;
        // other entries show their enum name.
        if (e != nullptr && e->Name() != EFakeDitcherName::Unnamed && !playerBelow) name = EnumName(e->Name());
        SetText(card.TMP_RankName, name);
        SetText(card.TMP_RankNum, GetRankText(playerBelow ? playerRank : n));
        const Ditcher* shown = isPlayerCard ? player : e;
        SetText(card.TMP_Coin, std::to_string(shown != nullptr ? shown->Score() : 0));

        if (isPlayerCard) {
            StyleAsPlayer(card);
            playerShown = true;
        }

        if (n <= 3) {
            if (card.IMG_RankFlag) {
                card.IMG_RankFlag->SetSprite(n == 1 ? RANKCARD_GOLD_FLAG
                                                    : (n == 2 ? RANKCARD_SILVER_FLAG : RANKCARD_BRONZE_FLAG));
            }
        } else {
            SetActive(card.IMG_RankFlag, false);
        }
    }
}

// Marks the card as the player's and moves the screen's one shine area onto it.
void RankingView::StyleAsPlayer(RankCard& card) {
    if (card.IMG_Background) {
        card.IMG_Background->SetSprite(RANKCARD_PLAYER_BG);
        if (auto* rtf = card.IMG_Background->gameObject()->GetComponent<RectTransform>()) {
            rtf->SetSizeDelta(Vector2(540.0f, 80.0f));
        }
    }
    SetTextColor(card.TMP_RankNum, _playerCardColor);
    SetTextColor(card.TMP_RankName, _playerCardColor);
    SetTextColor(card.TMP_Coin, _playerCardColor);
    if (IMG_ShineArea && card.GO_Self) {
        Transform* shine = IMG_ShineArea->transform();
        shine->SetParent(card.GO_Self->transform(), false);
        // Done after SetParent, as an anchored position is relative to the parent.
        if (auto* rtf = IMG_ShineArea->gameObject()->GetComponent<RectTransform>()) {
            rtf->SetAnchoredPosition(Vector2(0.0f, 0.0f));
        }
        shine->SetSiblingIndex(1);
    }
}

// Puts the animated parts at the values their tweens start from: alpha 0, halo and title at scale
// 0, and cards at (1, 0, 1) so that they open in height only. The tweens set just the end values,
// so without this a second Show would have nothing to animate.
void RankingView::ResetIntro() {
    if (_canvasGroup) _canvasGroup->SetAlpha(0.0f);
    if (IMG_halo) IMG_halo->transform()->SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
    if (GO_Title) GO_Title->transform()->SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
    if (PTC_Paper) PTC_Paper->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    SetActive(GO_TaptoContinue.get(), false);
    for (RankCard& card : LIST_CLS_RankCard) {
        SetActive(card.IMG_Shine, true);
        if (card.GO_Self) card.GO_Self->transform()->SetLocalScale(Vector3(1.0f, 0.0f, 1.0f));
    }
}

// Card i starts to open at i * 0.12 s, takes 0.06 s, and then its shine fades for 0.06 s, so one
// card is done as the next begins. The third card (i = 2) opens at 0.24 s and is done at 0.36 s.
void RankingView::StartReveal(Callback closeCallback) {
    for (std::size_t i = 0; i < LIST_CLS_RankCard.size(); ++i) {
        const RankCard& card = LIST_CLS_RankCard[i];
        if (!card.GO_Self) continue;
        Ref<Image> shine = card.IMG_Shine;
        tween::DOScale(card.GO_Self->transform(), Vector3(1.0f, 1.0f, 1.0f), CARD_OPEN_TIME)
            .SetEase(tween::Ease::Linear)
            .SetDelay(static_cast<float>(i) * CARD_INTERVAL)
            .OnComplete([shine] {
                if (shine) tween::DOFade(shine.get(), 0.0f, CARD_FADE_TIME).SetEase(tween::Ease::Linear);
            });
    }
    // Five cards give 5 * 0.12 + 0.3 = 0.9 s, which is 0.3 s after the last shine has faded.
    const float wait = static_cast<float>(LIST_CLS_RankCard.size()) * CARD_INTERVAL + 0.3f;
    StartCoroutine(Co_WaitAndClose(wait, std::move(closeCallback)));
}

// The id is checked again after each wait, because a new Show can come in while this is suspended.
Routine RankingView::Co_WaitAndClose(float delay, Callback closeCallback) {
    const int showId = _showId;
    co_yield engine::WaitForSeconds(delay);
    if (showId != _showId) co_return;
    if (_canvasGroup) {
        _canvasGroup->SetInteractable(true);
        _canvasGroup->SetBlocksRaycasts(true);
    }
    SetActive(GO_TaptoContinue.get(), true);
    // From here until _isClosing is set, IsWaitingForTap is true, provided the caller gave a
    // callback.
    _closeCallback = std::move(closeCallback);
    co_yield Tarvick::Util::SimpleLerp::Co_WaitToTouch(nullptr);
    if (showId != _showId) co_return;
    _isClosing = true;
    SetActive(_go.get(), true);
    co_yield engine::WaitForSeconds(1.0f);
    if (showId != _showId) co_return;
    // The callback is moved to a local and the state cleared first, so it can call Show without
    // destroying itself or having the new state wiped afterwards.
    Callback callback = std::move(_closeCallback);
    _closeCallback = nullptr;
    _isClosing = false;
    if (callback) callback();
}

void RankingView::Hide() {
    SetActive(GO_TaptoContinue.get(), false);
    StartCoroutine(Co_Hide());
}

Routine RankingView::Co_Hide() {
    if (_canvasGroup) {
        _canvasGroup->SetInteractable(false);
        _canvasGroup->SetBlocksRaycasts(false);
    }
    if (!_animator) co_return;
    _animator->Play(ANI_HIDE);
    // Gives the animator a step to enter the hide state; the state played before could already be
    // at 1 or more and end the wait at once.
    co_yield nullptr;
    // The predicate holds its own Ref and not `this`, and an animator that is gone ends the wait.
    Ref<Animator> animator = _animator;
    co_yield Velmora::Util::CoroutineUtil::WaitUntil(
        [animator] { return !animator || animator->GetCurrentAnimatorStateInfo(0).normalizedTime() >= 1.0f; });
}

}  // namespace Tarvick::Field
