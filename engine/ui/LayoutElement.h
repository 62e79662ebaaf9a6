/*
 * Declares a component that feeds fixed sizes into the layout passes. The getters return the
 * stored fields as they are, with nothing computed during a pass, so a new value counts from the
 * next rebuild, which the setters request through SetDirty.
 */
#pragma once

#include "engine/ui/ILayoutElement.h"
#include "engine/ui/ILayoutIgnorer.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// Overrides the layout sizes of its object (priority 1; -1 leaves a size to
// the other elements), or takes it out of its parent's layout.
class LayoutElement : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
    ENGINE_CLASS(LayoutElement, UIBehaviour)
public:
    ~LayoutElement() override;

    // LayoutGroup leaves a child out only if all of its ILayoutIgnorer components return true
    // here, so another one that returns false keeps the object in the layout.
    bool ignoreLayout() const override { return ignoreLayout_; }
    void SetIgnoreLayout(bool value);
    float minWidth() const override { return minWidth_; }
    void SetMinWidth(float value);
    float minHeight() const override { return minHeight_; }
    void SetMinHeight(float value);
    float preferredWidth() const override { return preferredWidth_; }
    void SetPreferredWidth(float value);
    float preferredHeight() const override { return preferredHeight_; }
    void SetPreferredHeight(float value);
    float flexibleWidth() const override { return flexibleWidth_; }
    void SetFlexibleWidth(float value);
    float flexibleHeight() const override { return flexibleHeight_; }
    void SetFlexibleHeight(float value);
    // The default of 1 ranks above the 0 that LayoutGroup reports, so an element can override a
    // group on the same object.
    int layoutPriority() const override { return layoutPriority_; }
    void SetLayoutPriority(int value);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void VisitOwnFields(FieldVisitor& v);
    void OnValidate() override;

private:
    void SetDirty();

    bool ignoreLayout_ = false;
    // Negative means not set, while 0 is a real size.
    float minWidth_ = -1.0f;
    float minHeight_ = -1.0f;
    float preferredWidth_ = -1.0f;
    float preferredHeight_ = -1.0f;
    float flexibleWidth_ = -1.0f;
    float flexibleHeight_ = -1.0f;
    int layoutPriority_ = 1;
};

}  // namespace engine
