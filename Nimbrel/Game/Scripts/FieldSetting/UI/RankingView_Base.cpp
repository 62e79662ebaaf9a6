/*
 * Names the scene references of the results screen for the field visitor. The three nested structs
 * name their own members, and VisitOwnFields names the card list, the two boxes and the single
 * parts around them.
 */
#include "Nimbrel/Game/Scripts/FieldSetting/UI/RankingView_Base.h"

#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(Tarvick::Field::RankingView_Base)

namespace Tarvick::Field {

void RankingView_Base::RankCard::VisitFields(engine::FieldVisitor& v) {
    engine::Field(v, "GO_Self", GO_Self);
    engine::Field(v, "RTF_Self", RTF_Self);
    engine::Field(v, "IMG_Background", IMG_Background);
    engine::Field(v, "IMG_RankFlag", IMG_RankFlag);
    engine::Field(v, "IMG_Shine", IMG_Shine);
    engine::Field(v, "TMP_RankNum", TMP_RankNum);
    engine::Field(v, "TMP_RankName", TMP_RankName);
    engine::Field(v, "TMP_Coin", TMP_Coin);
}

void RankingView_Base::Rank::VisitFields(engine::FieldVisitor& v) {
    engine::Field(v, "GO_Self", GO_Self);
    engine::Field(v, "RTF_Self", RTF_Self);
    engine::Field(v, "IMG_PlayerRank", IMG_PlayerRank);
    engine::Field(v, "TMP_PlayerRank", TMP_PlayerRank);
}

// TMP_PlayerSCore has its capital C in both the string and the member, and the two have to be
// changed separately.
void RankingView_Base::Score::VisitFields(engine::FieldVisitor& v) {
    engine::Field(v, "GO_Self", GO_Self);
    engine::Field(v, "RTF_Self", RTF_Self);
    engine::Field(v, "IMG_PlayerScore", IMG_PlayerScore);
    engine::Field(v, "TMP_PlayerSCore", TMP_PlayerSCore);
}

// CLS_Rank and CLS_Score are single structs held by value, while the cards are a list whose length
// sets how many places RankingView can show.
void RankingView_Base::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "LIST_CLS_RankCard", LIST_CLS_RankCard);
    engine::Field(v, "CLS_Rank", CLS_Rank);
    engine::Field(v, "CLS_Score", CLS_Score);
    engine::Field(v, "GO_Title", GO_Title);
    engine::Field(v, "GO_WorldRanking", GO_WorldRanking);
    engine::Field(v, "GO_TaptoContinue", GO_TaptoContinue);
    engine::Field(v, "IMG_Fade", IMG_Fade);
    engine::Field(v, "IMG_halo", IMG_halo);
    engine::Field(v, "IMG_ShineArea", IMG_ShineArea);
    engine::Field(v, "IMG_Shine", IMG_Shine);
    engine::Field(v, "IMG_Score", IMG_Score);
    engine::Field(v, "PTC_Paper", PTC_Paper);
}

}  // namespace Tarvick::Field
