/*
 * Holds the engine references that a team ranking screen works with, and leaves the behaviour to
 * classes derived from it. Widgets that repeat are grouped into two small structs kept in vectors,
 * while widgets that occur once are direct members. The class and both structs accept a
 * FieldVisitor, which is how their members are reached by field name from outside.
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

namespace Tarvick::TeamMode {

// Scene layout of a team ranking screen; it carries no behaviour.
class RankingView_Team_Base : public Velmora::UIv2::UIBase {
    ENGINE_CLASS(RankingView_Team_Base, Velmora::UIv2::UIBase)
public:
    // One element of LIST_CLS_RankBox. A Ref can be empty or outlive its object, so test it before
    // use.
    struct RankBox {
        engine::Ref<engine::GameObject> GO_Self;
        engine::Ref<engine::RectTransform> RTF_Self;
        engine::Ref<engine::Image> IMG_Box;
        engine::Ref<engine::Image> IMG_pattern;
        engine::Ref<engine::Image> IMG_NationIcon;
        engine::Ref<engine::Image> IMG_BoxHighliter;
        engine::Ref<engine::Image> IMG_Crown;
        engine::Ref<engine::Image> IMG_highliter;
        engine::Ref<engine::RectTransform> RTF_Crown;
        engine::Ref<engine::TextLabel> TMP_RankNum;

        // The struct has no ENGINE_CLASS entry of its own, so it needs this separate method for
        // its members to be visited.
        void VisitFields(engine::FieldVisitor& v);
    };

    struct Rank {
        engine::Ref<engine::GameObject> GO_Self;
        engine::Ref<engine::RectTransform> RTF_Self;
        engine::Ref<engine::Image> IMG_BG;
        engine::Ref<engine::Image> IMG_Rank;
        engine::Ref<engine::Image> IMG_NationIcon;
        engine::Ref<engine::Image> IMG_GlowBox;
        engine::Ref<engine::Image> IMG_Shine;
        engine::Ref<engine::TextLabel> TMP_Rank;
        engine::Ref<engine::TextLabel> TMP_Name;
        engine::Ref<engine::TextLabel> TMP_Score;
        engine::Ref<engine::TextLabel> TMP_Kill;

        void VisitFields(engine::FieldVisitor& v);
    };

    void VisitOwnFields(engine::FieldVisitor& v);

protected:
    // Nothing here ties the length or order of this list to LIST_CLS_Rank, so check both sizes
    // before using one index for the two.
    std::vector<RankBox> LIST_CLS_RankBox;
    std::vector<Rank> LIST_CLS_Rank;
    engine::Ref<engine::GameObject> GO_TaptoContinue;
    engine::Ref<engine::Image> IMG_Halo;
    engine::Ref<engine::Image> IMG_CrownPlayerBG;
    engine::Ref<engine::Image> IMG_PlayerBG;
    engine::Ref<engine::ParticleSystem> PTC_BG;
    engine::Ref<engine::ParticleSystem> PTC_Paper;
    engine::Ref<engine::RectTransform> RTF_Title;
    engine::Ref<engine::RectTransform> RTF_BottomGradation;
};

}  // namespace Tarvick::TeamMode
