/*
 * Declares yaw-only aiming and the preset enums for anchors and pivots. The enum values double as
 * indices into the private job tables, which the SetAnchor and SetPivot overloads taking an enum
 * look up and run on the given rectangle transform. All members are static, so there is no object
 * to set up.
 */
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
// Both types appear here only as references, so their full headers are left to the source file.
class Transform;
class RectTransform;
}  // namespace engine

namespace Velmora::Util {

// Yaw-only aiming and anchor/pivot presets for rectangle transforms.
class TransformExtensions {
public:
    // The numbers are positions in the AnchorJob table and must stay contiguous from 0. Values 0
    // to 8 are single points, 9 to 15 stretch along at least one axis.
    enum class AnchorType : std::int32_t {
        LeftTop = 0,
        LeftMiddle = 1,
        LeftBottom = 2,
        CenterTop = 3,
        CenterMiddle = 4,
        CenterBottom = 5,
        RightTop = 6,
        RightMiddle = 7,
        RightBottom = 8,
        LeftStretch = 9,
        CenterStretch = 10,
        RightStretch = 11,
        TopStretch = 12,
        MiddleStretch = 13,
        BottomStretch = 14,
        FullStretch = 15,
    };
    // Indexes the PivotJob table. The names and numbers match the first nine of AnchorType,
    // without the stretch values, since a pivot is one point.
    enum class PivotType : std::int32_t {
        LeftTop = 0,
        LeftMiddle = 1,
        LeftBottom = 2,
        CenterTop = 3,
        CenterMiddle = 4,
        CenterBottom = 5,
        RightTop = 6,
        RightMiddle = 7,
        RightBottom = 8,
    };

    // Degrees about the world vertical that face the target (0 along +z, 90 along +x).
    static float LookAngle_OnlyYAxis(const engine::Transform& tf, const engine::Vector3& lookTarget);
    static float LookAngle_OnlyYAxis(const engine::Transform& tf, const engine::Transform& lookTarget);
    static void LookAt_OnlyYAxis(engine::Transform& tf, const engine::Vector3& lookTarget);
    static void LookAt_OnlyYAxis(engine::Transform& tf, const engine::Transform& lookTarget);

    static void SetFullStretch(engine::RectTransform& src);
    static void SetAnchor(engine::RectTransform& src, AnchorType type);
    static void SetAnchor(engine::RectTransform& src, const engine::Rect& rect);
    static void SetPivot(engine::RectTransform& src, PivotType type);

private:
    using Job = std::function<void(engine::RectTransform&)>;
    // These names give x first and y second, so HalfOne is the middle of the top edge.
    static constexpr engine::Vector2 ZeroHalf{0.0f, 0.5f};
    static constexpr engine::Vector2 HalfOne{0.5f, 1.0f};
    static constexpr engine::Vector2 Half{0.5f, 0.5f};
    static constexpr engine::Vector2 HalfZero{0.5f, 0.0f};
    static constexpr engine::Vector2 OneHalf{1.0f, 0.5f};
    static const std::array<Job, 16>& AnchorJob();
    static const std::array<Job, 9>& PivotJob();
};

}  // namespace Velmora::Util
