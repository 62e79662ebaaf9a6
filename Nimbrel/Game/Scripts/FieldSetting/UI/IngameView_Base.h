/*
 * Holds the references that IngameView writes to: a list of rows, each with its object, transform,
 * background and two labels.
 */
#pragma once

#include <vector>

#include "Nimbrel/UI/v2/UIBase.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace Tarvick::Field {

// Rows of the live standings panel, top row first.
class IngameView_Base : public Velmora::UIv2::UIBase {
    ENGINE_CLASS(IngameView_Base, Velmora::UIv2::UIBase)
public:
    // Init slides RTF_Self, while a refresh shows or hides GO_Self.
    struct Rank {
        engine::Ref<engine::GameObject> GO_Self;
        engine::Ref<engine::RectTransform> RTF_Self;
        engine::Ref<engine::Image> IMG_BG;
        engine::Ref<engine::TextLabel> TMP_Desc;
        engine::Ref<engine::TextLabel> TMP_Level;

        void VisitFields(engine::FieldVisitor& v);
    };

    void VisitOwnFields(engine::FieldVisitor& v);

protected:
    // IngameView gives element n - 1 to rank n and keeps the last one for a player ranked there or
    // lower.
    std::vector<Rank> LIST_CLS_Rank;
};

}  // namespace Tarvick::Field
