/*
 * Computes the size a grid of equal cells needs and then places the children in it. The two input
 * passes turn the child count and the constraint into column and row counts and report the
 * resulting sizes. The two layout passes share SetCellsAlongAxis: the horizontal one sets anchors
 * and sizes, and the vertical one sets positions on both axes. The horizontal steps must come
 * before the vertical ones, because a flexible grid derives its rows from the width the object has
 * by then.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

ENGINE_COMPONENT(engine::GridLayoutGroup)

namespace engine {

namespace {

bool SameVector(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }

}  // namespace

GridLayoutGroup::~GridLayoutGroup() = default;

// An unchanged value returns early, so setting the same size again does not mark the layout dirty.
// The comparison is exact, with no tolerance.
void GridLayoutGroup::SetCellSize(const Vector2& value) {
    if (SameVector(value, cellSize_)) return;
    cellSize_ = value;
    SetDirty();
}

void GridLayoutGroup::SetSpacing(const Vector2& value) {
    if (SameVector(value, spacing_)) return;
    spacing_ = value;
    SetDirty();
}

// Zero and negative counts become 1, since the layout code divides by this value.
void GridLayoutGroup::SetConstraintCount(int value) { SetProperty(constraintCount_, std::max(1, value)); }

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(rectChildren().size());
    int minColumns = 0;
    int preferredColumns = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        // The small subtraction keeps rounding error in the division from adding a column. With 3
        // fixed rows, 6 children give 1.999, so 2 columns, and 7 give about 2.332, so 3.
        minColumns = preferredColumns = Mathf::CeilToInt(static_cast<float>(count) / static_cast<float>(constraintCount_) - 0.001f);
    } else {
        // A flexible grid can shrink to one column but prefers a roughly square shape: 10 children
        // have a root of about 3.16, so 4 columns.
        minColumns = 1;
        preferredColumns = Mathf::CeilToInt(std::sqrt(static_cast<float>(count)));
    }
    const float pad = static_cast<float>(padding_.horizontal());
    // Each column counts one cell plus one gap, and the gap after the last is taken off. With
    // cells of 100, spacing 10 and no padding, 4 columns need 4 * 110 - 10 = 430.
    SetLayoutInputForAxis(pad + (cellSize_.x + spacing_.x) * static_cast<float>(minColumns) - spacing_.x,
                          pad + (cellSize_.x + spacing_.x) * static_cast<float>(preferredColumns) - spacing_.x, -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(rectChildren().size());
    int minRows = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = Mathf::CeilToInt(static_cast<float>(count) / static_cast<float>(constraintCount_) - 0.001f);
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        // Uses the object's current width, so the horizontal layout must already be applied.
        // Spacing is added to the width because the last column needs no gap: a width of 320 with
        // cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The 0.001 keeps an exact fit
        // from rounding down to 2.
        const RectTransform* self = rectTransform();
        const float width = self != nullptr ? self->rect().width : 0.0f;
        const int cellCountX = std::max(
            1, Mathf::FloorToInt((width - static_cast<float>(padding_.horizontal()) + spacing_.x + 0.001f) /
                                 (cellSize_.x + spacing_.x)));
        minRows = Mathf::CeilToInt(static_cast<float>(count) / static_cast<float>(cellCountX));
    }
    const float minSpace = static_cast<float>(padding_.vertical()) + (cellSize_.y + spacing_.y) * static_cast<float>(minRows) - spacing_.y;
    // Minimum and preferred height are the same, since the row count is already settled.
    SetLayoutInputForAxis(minSpace, minSpace, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& children = rectChildren();
    const int count = static_cast<int>(children.size());
    if (axis == 0) {
        // Sizes first; positions once both axes are known.
        for (RectTransform* rect : children) {
            // Both anchors go to the same point, so the size delta gives the cell size without
            // depending on the parent's size.
            rect->SetAnchorMin(Vector2::up());
            rect->SetAnchorMax(Vector2::up());
            rect->SetSizeDelta(cellSize_);
        }
        return;
    }
    const RectTransform* self = rectTransform();
    if (self == nullptr) return;
    const float width = self->rect().width;
    const float height = self->rect().height;
    int cellCountX = 1;
    int cellCountY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellCountX = constraintCount_;
        // Integer division rounded up: 7 children in 3 columns give 2 full rows plus 1 for the
        // remainder.
        if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellCountY = constraintCount_;
        if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
    } else {
        // A step of zero or less cannot be divided into the width, so the number of cells is left
        // unbounded here and clamped to the child count below.
        cellCountX = cellSize_.x + spacing_.x <= 0.0f
                         ? INT_MAX
                         : std::max(1, Mathf::FloorToInt((width - static_cast<float>(padding_.horizontal()) + spacing_.x + 0.001f) /
                                                         (cellSize_.x + spacing_.x)));
        cellCountY = cellSize_.y + spacing_.y <= 0.0f
                         ? INT_MAX
                         : std::max(1, Mathf::FloorToInt((height - static_cast<float>(padding_.vertical()) + spacing_.y + 0.001f) /
                                                         (cellSize_.y + spacing_.y)));
    }
    // Splits the corner's number into two flags: odd values start at the right, values of 2 and up
    // start at the bottom. LowerLeft is 2, which gives cornerX 0 and cornerY 1.
    const int cornerX = static_cast<int>(startCorner_) % 2;
    const int cornerY = static_cast<int>(startCorner_) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis_ == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        actualX = Mathf::Clamp(cellCountX, 1, count);
        // Counts the rows really filled, so that alignment uses the occupied block. With 4 fixed
        // rows, 6 children and a horizontal start axis there are 2 columns, and just 3 rows are
        // used.
        actualY = Mathf::Clamp(cellCountY, 1, Mathf::CeilToInt(static_cast<float>(count) / static_cast<float>(cellsPerMainAxis)));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = Mathf::Clamp(cellCountY, 1, count);
        actualX = Mathf::Clamp(cellCountX, 1, Mathf::CeilToInt(static_cast<float>(count) / static_cast<float>(cellsPerMainAxis)));
    }
    // Padding is left out of this size; it covers the cells and the gaps between them.
    const Vector2 required(static_cast<float>(actualX) * cellSize_.x + static_cast<float>(actualX - 1) * spacing_.x,
                           static_cast<float>(actualY) * cellSize_.y + static_cast<float>(actualY - 1) * spacing_.y);
    const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < count; ++i) {
        int px, py;
        if (startAxis_ == Axis::Horizontal) {
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        // Mirrors the column within the occupied block: with 3 columns, 0 becomes 2 and 2 becomes
        // 0. A partly filled last row therefore sits against the right side.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChildAlongAxis(children[static_cast<std::size_t>(i)], 0, start.x + (cellSize_.x + spacing_.x) * static_cast<float>(px), cellSize_.x);
        SetChildAlongAxis(children[static_cast<std::size_t>(i)], 1, start.y + (cellSize_.y + spacing_.y) * static_cast<float>(py), cellSize_.y);
    }
}

void GridLayoutGroup::VisitOwnFields(FieldVisitor& v) {
    Field(v, "startCorner", startCorner_);
    Field(v, "startAxis", startAxis_);
    Field(v, "cellSize", cellSize_);
    Field(v, "spacing", spacing_);
    Field(v, "constraint", constraint_);
    Field(v, "constraintCount", constraintCount_);
}

void GridLayoutGroup::OnValidate() {
    // The visitor gets the member itself, bypassing the setter, so the lower limit is applied
    // again here before the base class validates.
    constraintCount_ = std::max(1, constraintCount_);
    LayoutGroup::OnValidate();
}

}  // namespace engine
