/*
 * Lists the references of a ranking screen with two kinds of entry, RankBox and Rank, for the
 * field visitor. Each struct names its own members, and VisitOwnFields names the two lists and the
 * parts outside them.
 */
#include "Nimbrel/Game/Scripts/FieldSetting/UI/RankingView_Team_Base.h"

#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(Tarvick::TeamMode::RankingView_Team_Base)

using engine::Field;

namespace Tarvick::TeamMode {

// The bare name Field comes from the using line above. It works as long as no included header
// declares the namespace Tarvick::Field, which would be found first.
void RankingView_Team_Base::RankBox::VisitFields(engine::FieldVisitor& v) {
    Field(v, "GO_Self", GO_Self);
    Field(v, "RTF_Self", RTF_Self);
    Field(v, "IMG_Box", IMG_Box);
    Field(v, "IMG_pattern", IMG_pattern);
    Field(v, "IMG_NationIcon", IMG_NationIcon);
    Field(v, "IMG_BoxHighliter", IMG_BoxHighliter);
    Field(v, "IMG_Crown", IMG_Crown);
    Field(v, "IMG_highliter", IMG_highliter);
    Field(v, "RTF_Crown", RTF_Crown);
    Field(v, "TMP_RankNum", TMP_RankNum);
}

void RankingView_Team_Base::Rank::VisitFields(engine::FieldVisitor& v) {
    Field(v, "GO_Self", GO_Self);
    Field(v, "RTF_Self", RTF_Self);
    Field(v, "IMG_BG", IMG_BG);
    Field(v, "IMG_Rank", IMG_Rank);
    Field(v, "IMG_NationIcon", IMG_NationIcon);
    Field(v, "IMG_GlowBox", IMG_GlowBox);
    Field(v, "IMG_Shine", IMG_Shine);
    Field(v, "TMP_Rank", TMP_Rank);
    Field(v, "TMP_Name", TMP_Name);
    Field(v, "TMP_Score", TMP_Score);
    Field(v, "TMP_Kill", TMP_Kill);
}

// The two lists are visited one by one, and nothing here ties their lengths together.
void RankingView_Team_Base::VisitOwnFields(engine::FieldVisitor& v) {
    Field(v, "LIST_CLS_RankBox", LIST_CLS_RankBox);
    Field(v, "LIST_CLS_Rank", LIST_CLS_Rank);
    Field(v, "GO_TaptoContinue", GO_TaptoContinue);
    Field(v, "IMG_Halo", IMG_Halo);
    Field(v, "IMG_CrownPlayerBG", IMG_CrownPlayerBG);
    Field(v, "IMG_PlayerBG", IMG_PlayerBG);
    Field(v, "PTC_BG", PTC_BG);
    Field(v, "PTC_Paper", PTC_Paper);
    Field(v, "RTF_Title", RTF_Title);
    Field(v, "RTF_BottomGradation", RTF_BottomGradation);
}

}  // namespace Tarvick::TeamMode
