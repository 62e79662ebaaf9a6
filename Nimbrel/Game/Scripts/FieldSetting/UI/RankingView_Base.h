/*
 * Declares the references that RankingView drives, grouped into one struct for a rank card and one
 * each for the player's rank and score boxes. A reference may be unset, so RankingView tests the
 * ones it uses.
 */
#pragma once

#include <vector>

#include "Nimbrel/UI/v2/UIBase.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace Tarvick::Field {

// Scene layout of the results screen: rank cards, the player's rank and score
// boxes, title, halo, tap hint and confetti.
class RankingView_Base : public Velmora::UIv2::UIBase {
    ENGINE_CLASS(RankingView_Base, Velmora::UIv2::UIBase)
public:
    // RankingView scales GO_Self to open the card, then fades IMG_Shine, and hides IMG_RankFlag
    // from the fourth card on.
    struct RankCard {
        engine::Ref<engine::GameObject> GO_Self;
        engine::Ref<engine::RectTransform> RTF_Self;
        engine::Ref<engine::Image> IMG_Background;
        engine::Ref<engine::Image> IMG_RankFlag;
        engine::Ref<engine::Image> IMG_Shine;
        engine::Ref<engine::TextLabel> TMP_RankNum;
        engine::Ref<engine::TextLabel> TMP_RankName;
        engine::Ref<engine::TextLabel> TMP_Coin;

        void VisitFields(engine::FieldVisitor& v);
    };

    // Shows the player's true place even when it lies beyond the last card.
    struct Rank {
        engine::Ref<engine::GameObject> GO_Self;
        engine::Ref<engine::RectTransform> RTF_Self;
        engine::Ref<engine::Image> IMG_PlayerRank;
        engine::Ref<engine::TextLabel> TMP_PlayerRank;

        void VisitFields(engine::FieldVisitor& v);
    };

    struct Score {
        engine::Ref<engine::GameObject> GO_Self;
        engine::Ref<engine::RectTransform> RTF_Self;
        engine::Ref<engine::Image> IMG_PlayerScore;
        engine::Ref<engine::TextLabel> TMP_PlayerSCore;

        void VisitFields(engine::FieldVisitor& v);
    };

    // Gives a plain pointer that the caller does not own, and null when no image is set.
    engine::Image* ScoreImage() const { return IMG_Score.get(); }

    void VisitOwnFields(engine::FieldVisitor& v);

protected:
    // Element 0 is first place, and the last element goes to a player ranked below all the cards.
    std::vector<RankCard> LIST_CLS_RankCard;
    Rank CLS_Rank;
    Score CLS_Score;
    engine::Ref<engine::GameObject> GO_Title;
    engine::Ref<engine::GameObject> GO_WorldRanking;
    engine::Ref<engine::GameObject> GO_TaptoContinue;
    engine::Ref<engine::Image> IMG_Fade;
    engine::Ref<engine::Image> IMG_halo;
    // RankingView moves this under the player's card, so its parent changes at run time.
    engine::Ref<engine::Image> IMG_ShineArea;
    engine::Ref<engine::Image> IMG_Shine;
    engine::Ref<engine::Image> IMG_Score;
    engine::Ref<engine::ParticleSystem> PTC_Paper;
};

}  // namespace Tarvick::Field
