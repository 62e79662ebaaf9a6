#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/EnumInfo.h"

namespace Velmora::UI {

// Scales its rectangle once, on its first frame, to match its parent's width,
// height, or (Expand) the side that needs the smaller change. A side of 0
// scales by 1.
class UISimpleRectMatchScaler : public engine::Behaviour {
    ENGINE_CLASS(UISimpleRectMatchScaler, engine::Behaviour)
public:
    enum class EMatchMode : std::int32_t { Width = 0, Height = 1, Expand = 2 };

    void SetMatchMode(EMatchMode mode) { _matchMode = mode; }
    // The factor for an element of w x h in a parent of pw x ph.
    static float ScaleFor(EMatchMode mode, float w, float h, float pw, float ph);

    void VisitOwnFields(engine::FieldVisitor& v);
    void Start() override;

private:
    EMatchMode _matchMode = EMatchMode::Expand;
};

}  // namespace Velmora::UI

ENGINE_ENUM(Velmora::UI::UISimpleRectMatchScaler::EMatchMode, {0, "Width"}, {1, "Height"}, {2, "Expand"});
