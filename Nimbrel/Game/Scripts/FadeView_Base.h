#pragma once

#include "Nimbrel/UI/v2/UIBase.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace Tarvick::Util {

// Scene layout of the fade view: the iris mask and the full-screen black cover.
class FadeView_Base : public Velmora::UIv2::UIBase {
    ENGINE_CLASS(FadeView_Base, Velmora::UIv2::UIBase)

public:
    void VisitOwnFields(engine::FieldVisitor& v);

protected:
    // Scaled around its centre: 0 closes the iris.
    engine::Ref<engine::Image> IMG_Mask;
    engine::Ref<engine::Image> IMG_Fade;
};

}  // namespace Tarvick::Util
