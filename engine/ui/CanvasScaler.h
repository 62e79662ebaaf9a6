#pragma once

#include "engine/core/EnumInfo.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Canvas;

// Sets the scale factor of the root canvas on its object from the screen
// size, before every layout pass.
//
// ScaleWithScreenSize with MatchWidthOrHeight blends the width and height
// ratios to the reference resolution in log2 space:
//   factor = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), match)
// Expand takes the smaller ratio, Shrink the larger. ConstantPixelSize uses
// scaleFactor as given; ConstantPhysicalSize converts the screen's dpi.
class CanvasScaler : public UIBehaviour {
    ENGINE_CLASS(CanvasScaler, UIBehaviour)
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    enum class Unit { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };

    ~CanvasScaler() override;

    ScaleMode uiScaleMode() const { return uiScaleMode_; }
    void SetUiScaleMode(ScaleMode mode);
    const Vector2& referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(const Vector2& value);
    ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
    void SetScreenMatchMode(ScreenMatchMode mode);
    // 0 matches the width, 1 the height; kept in [0, 1].
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float value);
    // The factor for ConstantPixelSize.
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float value);
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float value);
    Unit physicalUnit() const { return physicalUnit_; }
    void SetPhysicalUnit(Unit unit);
    float fallbackScreenDPI() const { return fallbackScreenDPI_; }
    void SetFallbackScreenDPI(float value);
    float defaultSpriteDPI() const { return defaultSpriteDPI_; }
    void SetDefaultSpriteDPI(float value);

    // The factor the current screen gives (worked out again only when the
    // screen or a setting has changed since the last time).
    float ComputeScaleFactor() const;
    // Applies it to the canvas now.
    void ApplyScale();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitOwnFields(FieldVisitor& v);

private:
    // What the factor is worked out from.
    struct FactorInputs {
        int width = 0;
        int height = 0;
        float dpi = 0.0f;
        ScaleMode mode = ScaleMode::ConstantPixelSize;
        float referenceX = 0.0f;
        float referenceY = 0.0f;
        ScreenMatchMode match = ScreenMatchMode::MatchWidthOrHeight;
        float matchWidthOrHeight = 0.0f;
        float scaleFactor = 0.0f;
        Unit unit = Unit::Points;
        float fallbackDPI = 0.0f;
        // Exact: a NaN never matches, so it is worked out again.
        bool Same(const FactorInputs& o) const;
    };
    FactorInputs CurrentInputs() const;
    float WorkOutScaleFactor() const;

    ScaleMode uiScaleMode_ = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution_{720.0f, 1280.0f};
    ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight_ = 0.0f;
    float scaleFactor_ = 1.0f;
    float referencePixelsPerUnit_ = 100.0f;
    Unit physicalUnit_ = Unit::Points;
    float fallbackScreenDPI_ = 96.0f;
    float defaultSpriteDPI_ = 96.0f;
    bool registered_ = false;
    Ref<Canvas> canvas_;
    mutable bool hasFactor_ = false;
    mutable FactorInputs factorInputs_;
    mutable float factor_ = 1.0f;
};

}  // namespace engine

ENGINE_ENUM(engine::CanvasScaler::ScaleMode, {0, "ConstantPixelSize"}, {1, "ScaleWithScreenSize"},
            {2, "ConstantPhysicalSize"});
ENGINE_ENUM(engine::CanvasScaler::ScreenMatchMode, {0, "MatchWidthOrHeight"}, {1, "Expand"}, {2, "Shrink"});
ENGINE_ENUM(engine::CanvasScaler::Unit, {0, "Centimeters"}, {1, "Millimeters"}, {2, "Inches"}, {3, "Points"},
            {4, "Picas"});
