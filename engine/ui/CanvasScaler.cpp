/*
 * Works out how many screen pixels one canvas unit takes and pushes that factor, with the pixels
 * per unit, to the root canvas. The setters store a cleaned value and call ApplyScale, which gets
 * the factor from ComputeScaleFactor and its cache. While enabled, the component is also
 * registered with UISystem. Disabling it removes the registration and puts the canvas back to
 * neutral values.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"

ENGINE_COMPONENT(engine::CanvasScaler)

namespace engine {

namespace {

// NaN fails the comparison and infinity the finite test, so both are rejected along with zero and
// negatives.
bool Positive(float v) { return v > 0.0f && std::isfinite(v); }

}  // namespace

CanvasScaler::~CanvasScaler() = default;

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
    uiScaleMode_ = mode;
    ApplyScale();
}

void CanvasScaler::SetReferenceResolution(const Vector2& value) {
    // A zero reference would divide by zero; keep a tiny positive size instead.
    referenceResolution_ = Vector2(std::max(value.x, 0.00001f), std::max(value.y, 0.00001f));
    ApplyScale();
}

void CanvasScaler::SetScreenMatchMode(ScreenMatchMode mode) {
    screenMatchMode_ = mode;
    ApplyScale();
}

void CanvasScaler::SetMatchWidthOrHeight(float value) {
    // NaN and infinity fall back to 0, which matches the width.
    matchWidthOrHeight_ = std::isfinite(value) ? Mathf::Clamp01(value) : 0.0f;
    ApplyScale();
}

void CanvasScaler::SetScaleFactor(float value) {
    // Unusable values become the 0.01 floor here, while the pixels-per-unit and DPI setters below
    // keep their old value instead. So 0.005 and -3 both give 0.01.
    scaleFactor_ = Positive(value) ? std::max(value, 0.01f) : 0.01f;
    ApplyScale();
}

void CanvasScaler::SetReferencePixelsPerUnit(float value) {
    if (Positive(value)) referencePixelsPerUnit_ = value;
    ApplyScale();
}

void CanvasScaler::SetPhysicalUnit(Unit unit) {
    physicalUnit_ = unit;
    ApplyScale();
}

void CanvasScaler::SetFallbackScreenDPI(float value) {
    if (Positive(value)) fallbackScreenDPI_ = value;
    ApplyScale();
}

void CanvasScaler::SetDefaultSpriteDPI(float value) {
    if (Positive(value)) defaultSpriteDPI_ = std::max(1.0f, value);
    ApplyScale();
}

// Must compare each input that WorkOutScaleFactor reads; a setting left out would let a stale
// factor survive its change.
bool CanvasScaler::FactorInputs::Same(const FactorInputs& o) const {
    return width == o.width && height == o.height && dpi == o.dpi && mode == o.mode && referenceX == o.referenceX &&
           referenceY == o.referenceY && match == o.match && matchWidthOrHeight == o.matchWidthOrHeight &&
           scaleFactor == o.scaleFactor && unit == o.unit && fallbackDPI == o.fallbackDPI;
}

CanvasScaler::FactorInputs CanvasScaler::CurrentInputs() const {
    FactorInputs in;
    in.width = UIScreen::width();
    in.height = UIScreen::height();
    in.dpi = UIScreen::dpi();
    in.mode = uiScaleMode_;
    in.referenceX = referenceResolution_.x;
    in.referenceY = referenceResolution_.y;
    in.match = screenMatchMode_;
    in.matchWidthOrHeight = matchWidthOrHeight_;
    in.scaleFactor = scaleFactor_;
    in.unit = physicalUnit_;
    in.fallbackDPI = fallbackScreenDPI_;
    return in;
}

// Const because it changes only the mutable cache. The first call always computes, since
// hasFactor_ is still false then, whatever the inputs are.
float CanvasScaler::ComputeScaleFactor() const {
    const FactorInputs in = CurrentInputs();
    if (!hasFactor_ || !in.Same(factorInputs_)) {
        factor_ = WorkOutScaleFactor();
        factorInputs_ = in;
        hasFactor_ = true;
    }
    return factor_;
}

float CanvasScaler::WorkOutScaleFactor() const {
    const float sw = static_cast<float>(UIScreen::width());
    const float sh = static_cast<float>(UIScreen::height());
    switch (uiScaleMode_) {
        case ScaleMode::ConstantPixelSize:
            return scaleFactor_;
        case ScaleMode::ScaleWithScreenSize: {
            // Repeats the setter's lower bound, because VisitOwnFields hands the member to a
            // visitor without going through the setter.
            const float rw = std::max(referenceResolution_.x, 0.00001f);
            const float rh = std::max(referenceResolution_.y, 0.00001f);
            switch (screenMatchMode_) {
                case ScreenMatchMode::Expand:
                    // With a 720x1280 reference and a 1440x1280 screen the ratios are 2 and 1:
                    // Expand gives 1 and Shrink gives 2.
                    return std::min(sw / rw, sh / rh);
                case ScreenMatchMode::Shrink:
                    return std::max(sw / rw, sh / rh);
                case ScreenMatchMode::MatchWidthOrHeight:
                default: {
                    // In log2 space a doubling and a halving cancel: ratios 2 and 0.5 at match 0.5
                    // give 2^0 = 1, where a plain average would give 1.25.
                    const float logWidth = std::log2(sw / rw);
                    const float logHeight = std::log2(sh / rh);
                    const float blended = Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight_);
                    return std::pow(2.0f, blended);
                }
            }
        }
        case ScaleMode::ConstantPhysicalSize: {
            // A screen that reports no dpi uses the fallback setting.
            const float dpi = UIScreen::dpi() > 0.0f ? UIScreen::dpi() : fallbackScreenDPI_;
            float targetDpi = 1.0f;
            // The divisor is the number of units in an inch, so the result is pixels per unit: 144
            // dpi in points gives 144 / 72 = 2.
            switch (physicalUnit_) {
                case Unit::Centimeters: targetDpi = 2.54f; break;
                case Unit::Millimeters: targetDpi = 25.4f; break;
                case Unit::Inches: targetDpi = 1.0f; break;
                case Unit::Points: targetDpi = 72.0f; break;
                case Unit::Picas: targetDpi = 6.0f; break;
            }
            return dpi / targetDpi;
        }
    }
    return 1.0f;
}

void CanvasScaler::ApplyScale() {
    // Settings changed while inactive are only stored; OnEnable applies them later. A nested
    // canvas is left alone as well.
    if (!isActiveAndEnabled()) return;
    Canvas* canvas = Canvas::FirstOn(*this, canvas_);
    if (canvas == nullptr || !canvas->isRootCanvas()) return;
    // A world-space canvas is not sized by the screen, so its factor stays 1 and only the pixels
    // per unit pass through.
    if (canvas->renderMode() == RenderMode::WorldSpace) {
        canvas->SetScaleFactor(1.0f);
        canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit_);
        return;
    }
    const float factor = ComputeScaleFactor();
    // A screen of zero width gives 0 under Expand; falling back to 1 keeps such a factor from
    // reaching the canvas.
    canvas->SetScaleFactor(Positive(factor) ? factor : 1.0f);
    float ppu = referencePixelsPerUnit_;
    if (uiScaleMode_ == ScaleMode::ConstantPhysicalSize) ppu = referencePixelsPerUnit_ * fallbackScreenDPI_ / defaultSpriteDPI_;
    canvas->SetReferencePixelsPerUnit(ppu);
}

void CanvasScaler::Awake() { RequireRectTransform(); }

void CanvasScaler::OnEnable() {
    if (!registered_) {
        Engine::Current().GetSystem<UISystem>().AddScaler(this);
        registered_ = true;
    }
    ApplyScale();
}

void CanvasScaler::OnDisable() {
    if (registered_) {
        if (auto* ui = Engine::Current().FindSystem<UISystem>()) ui->RemoveScaler(this);
        registered_ = false;
    }
    // The canvas may stay in use without its scaler, so it gets a factor of 1 and 100 pixels per
    // unit rather than the last values applied.
    if (Canvas* canvas = GetComponent<Canvas>()) {
        canvas->SetScaleFactor(1.0f);
        canvas->SetReferencePixelsPerUnit(100.0f);
    }
}

void CanvasScaler::OnDestroy() {
    // OnDisable clears registered_, so the scaler is removed once even when both callbacks run.
    if (registered_) {
        if (auto* ui = Engine::Current().FindSystem<UISystem>()) ui->RemoveScaler(this);
        registered_ = false;
    }
}

void CanvasScaler::VisitOwnFields(FieldVisitor& v) {
    Field(v, "uiScaleMode", uiScaleMode_);
    Field(v, "referenceResolution", referenceResolution_);
    Field(v, "screenMatchMode", screenMatchMode_);
    Field(v, "matchWidthOrHeight", matchWidthOrHeight_);
    Field(v, "scaleFactor", scaleFactor_);
    Field(v, "referencePixelsPerUnit", referencePixelsPerUnit_);
    Field(v, "physicalUnit", physicalUnit_);
    Field(v, "fallbackScreenDPI", fallbackScreenDPI_);
    Field(v, "defaultSpriteDPI", defaultSpriteDPI_);
}

}  // namespace engine
