#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace Velmora::UI::Util {

// Keeps its rectangle's anchors on the device's safe area (inner) or on the
// unsafe strips beside it (outer), on the chosen sides. The ratios are shared:
// computed at most once per frame for every fitter of the engine, and a fitter
// re-applies only after they changed. A screen size of 0 keeps the last ratios.
class SafeAreaFitter : public engine::Behaviour {
    ENGINE_CLASS(SafeAreaFitter, engine::Behaviour)
public:
    enum class AreaType : std::int32_t {
        None = 0,
        Top = 1,
        Bottom = 2,
        Vertical = 3,
        Left = 4,
        Right = 8,
        Horizontal = 12,
    };

    void Set(bool isOuter_, AreaType type_) {
        isOuter = isOuter_;
        type = type_;
        stampSet = -1.0;
    }
    // The shared ratios of the safe area's corners (0..1 of the screen).
    static engine::Vector2 RatioMin();
    static engine::Vector2 RatioMax();

    void VisitOwnFields(engine::FieldVisitor& v);
    void Awake() override;
    void LateUpdate() override;

    bool isOuter = false;
    AreaType type = AreaType::Vertical;

private:
    class Shared;
    void Apply(const Shared& shared, double stamp);
    bool Has(AreaType side) const {
        return (static_cast<std::int32_t>(type) & static_cast<std::int32_t>(side)) == static_cast<std::int32_t>(side);
    }

    engine::Ref<engine::RectTransform> rectTransform;
    double stampSet = -1.0;
};

}  // namespace Velmora::UI::Util

ENGINE_ENUM(Velmora::UI::Util::SafeAreaFitter::AreaType, {0, "None"}, {1, "Top"}, {2, "Bottom"}, {3, "Vertical"},
            {4, "Left"}, {8, "Right"}, {12, "Horizontal"});
