#pragma once

#include "engine/core/EnumInfo.h"
#include "engine/ui/ILayoutSelfController.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// Sizes its own rectangle to its minimum or preferred layout size (for
// example a label's text) along each axis it is told to, keeping the anchors.
class ContentSizeFitter : public UIBehaviour, public ILayoutSelfController {
    ENGINE_CLASS(ContentSizeFitter, UIBehaviour)
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    ~ContentSizeFitter() override;

    FitMode horizontalFit() const { return horizontalFit_; }
    void SetHorizontalFit(FitMode mode);
    FitMode verticalFit() const { return verticalFit_; }
    void SetVerticalFit(FitMode mode);

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void VisitOwnFields(FieldVisitor& v);
    void OnValidate() override;

private:
    void HandleSelfFittingAlongAxis(int axis);
    void SetDirty();

    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
};

}  // namespace engine

ENGINE_ENUM(engine::ContentSizeFitter::FitMode, {0, "Unconstrained"}, {1, "MinSize"}, {2, "PreferredSize"});
