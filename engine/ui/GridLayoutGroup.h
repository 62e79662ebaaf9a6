/*
 * Declares the grid's settings and its overrides of the layout passes. The setters go through
 * SetProperty, or for the two vectors through a comparison followed by SetDirty. The stored values
 * are then read by the input passes, which report sizes, and by the layout passes, which move the
 * children.
 */
#pragma once

#include "engine/core/EnumInfo.h"
#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Lays the children out in cells of one size, filling rows (or columns)
// from the start corner; the number of columns or rows can be fixed.
class GridLayoutGroup : public LayoutGroup {
    ENGINE_CLASS(GridLayoutGroup, LayoutGroup)
public:
    // The numbers carry meaning: the layout code takes the value modulo 2 for left or right and
    // divides it by 2 for top or bottom, so they must not be reordered.
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    ~GridLayoutGroup() override;

    Corner startCorner() const { return startCorner_; }
    void SetStartCorner(Corner value) { SetProperty(startCorner_, value); }
    Axis startAxis() const { return startAxis_; }
    void SetStartAxis(Axis value) { SetProperty(startAxis_, value); }
    const Vector2& cellSize() const { return cellSize_; }
    void SetCellSize(const Vector2& value);
    const Vector2& spacing() const { return spacing_; }
    void SetSpacing(const Vector2& value);
    Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint value) { SetProperty(constraint_, value); }
    // At least 1.
    int constraintCount() const { return constraintCount_; }
    void SetConstraintCount(int value);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    void VisitOwnFields(FieldVisitor& v);
    void OnValidate() override;

private:
    // Axis 0 sets sizes, axis 1 sets positions in both directions.
    void SetCellsAlongAxis(int axis);

    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Vector2 cellSize_{100.0f, 100.0f};
    Vector2 spacing_;
    Constraint constraint_ = Constraint::Flexible;
    // Ignored while constraint_ is Flexible.
    int constraintCount_ = 2;
};

}  // namespace engine

// These numbers must stay in step with the enum declarations above.
ENGINE_ENUM(engine::GridLayoutGroup::Corner, {0, "UpperLeft"}, {1, "UpperRight"}, {2, "LowerLeft"}, {3, "LowerRight"});
ENGINE_ENUM(engine::GridLayoutGroup::Axis, {0, "Horizontal"}, {1, "Vertical"});
ENGINE_ENUM(engine::GridLayoutGroup::Constraint, {0, "Flexible"}, {1, "FixedColumnCount"}, {2, "FixedRowCount"});
