// Layout groups: horizontal, vertical and grid arrangement of an object's children.
#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

// Declares the groups that arrange an object's children and report the combined size as their own.
// The base class holds the padding, alignment, child list and per-axis totals; derived groups fill
// the totals in the input passes and use the shared placement helpers in the set passes. Because a
// group is both an element and a controller, groups can nest, with a parent group reading the
// totals its child group has just stored. Setters mark the layout dirty and leave the
// recalculation to a later rebuild.
class RectTransform;

/// Places the active children that do not ignore layout; reports their combined sizes as its own.
class LayoutGroup : public UiBehaviour, public ILayoutElement, public ILayoutGroup {
public:
    RectOffset Padding() const { return _padding; }
    void SetPadding(RectOffset p) { _padding = p; ui::MarkLayoutDirty(); }
    TextAnchor ChildAlignment() const { return _alignment; }
    void SetChildAlignment(TextAnchor a) { _alignment = a; ui::MarkLayoutDirty(); }

    void CalculateLayoutInputHorizontal() override;
    // This and the size getters below return what the last input pass stored, so after a setter
    // they are out of date until the next rebuild. Before the first pass they are 0.
    float MinWidth() const override { return _totalMin[0]; }
    float PreferredWidth() const override { return _totalPreferred[0]; }
    float FlexibleWidth() const override { return _totalFlexible[0]; }
    float MinHeight() const override { return _totalMin[1]; }
    float PreferredHeight() const override { return _totalPreferred[1]; }
    float FlexibleHeight() const override { return _totalFlexible[1]; }
    // The lowest priority in use here, so a LayoutElement on the same object, at 1 by default, can
    // override single sizes of the group.
    int LayoutPriority() const override { return 0; }

protected:
    void OnEnable() override { ui::MarkLayoutDirty(); }
    void OnDisable() override { ui::MarkLayoutDirty(); }
    // The group's own size decides how space is shared among the children, so a change of it calls
    // for a new layout.
    void OnRectTransformDimensionsChange() override { ui::MarkLayoutDirty(); }

    /// Children taking part, refreshed by CalculateLayoutInputHorizontal.
    std::vector<RectTransform*> _rectChildren;
    void CollectChildren();
    // Stores one axis of the results; the other axis is untouched, as the two are computed in
    // separate passes.
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float TotalMin(int axis) const { return _totalMin[axis]; }
    float TotalPreferred(int axis) const { return _totalPreferred[axis]; }
    float TotalFlexible(int axis) const { return _totalFlexible[axis]; }
    float AlignmentOnAxis(int axis) const;
    // Padding is added inside, so callers pass the content size alone.
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);

private:
    RectOffset _padding;
    TextAnchor _alignment = TextAnchor::UPPER_LEFT;
    // Index 0 is horizontal and 1 vertical, here and in the other per-axis arrays and parameters.
    float _totalMin[2] = {0, 0};
    float _totalPreferred[2] = {0, 0};
    float _totalFlexible[2] = {0, 0};
};

/// Children in a row or a column, with spacing, size control and expansion.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float s) { _spacing = s; ui::MarkLayoutDirty(); }
    bool ChildForceExpandWidth() const { return _forceExpand[0]; }
    // When on, a child counts with a flexible weight of at least 1 on this axis, so surplus space
    // goes into the slots instead of around the block.
    void SetChildForceExpandWidth(bool on) { _forceExpand[0] = on; ui::MarkLayoutDirty(); }
    bool ChildForceExpandHeight() const { return _forceExpand[1]; }
    void SetChildForceExpandHeight(bool on) { _forceExpand[1] = on; ui::MarkLayoutDirty(); }
    /// Whether the group sets its children's sizes (else it only places them).
    bool ChildControlWidth() const { return _control[0]; }
    // When off, the child's size delta is used as it stands, and its minimum, preferred and
    // flexible sizes are not read.
    void SetChildControlWidth(bool on) { _control[0] = on; ui::MarkLayoutDirty(); }
    bool ChildControlHeight() const { return _control[1]; }
    void SetChildControlHeight(bool on) { _control[1] = on; ui::MarkLayoutDirty(); }
    bool ReverseArrangement() const { return _reverse; }
    void SetReverseArrangement(bool on) { _reverse = on; ui::MarkLayoutDirty(); }

protected:
    // `axis` is the one being measured, `isVertical` the direction of the group; if they agree
    // sizes are summed, if not the largest counts.
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;
    float _spacing = 0;
    // With both arrays on by default, children without flexible sizes share surplus space equally
    // and fill the group across its direction.
    bool _forceExpand[2] = {true, true};
    bool _control[2] = {true, true};
    bool _reverse = false;
};

// Fixes the direction flag to false for the shared algorithm, so widths add up and the tallest
// child sets the height.
class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

// Fixes the direction flag to true, so heights add up and the widest child sets the width.
class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

/// Children in cells of one size, filled row by row or column by column from a start corner.
class GridLayoutGroup final : public LayoutGroup {
public:
    // The numbers matter: placement takes the remainder by 2 as right and the quotient as lower.
    enum class Corner : uint8_t { UPPER_LEFT = 0, UPPER_RIGHT = 1, LOWER_LEFT = 2, LOWER_RIGHT = 3 };
    // Inside the grid's methods this name hides the free function Axis of the source file, so they
    // read x and y directly.
    enum class Axis : uint8_t { HORIZONTAL = 0, VERTICAL = 1 };
    // FLEXIBLE works out the counts from the group's size; the fixed modes take one from the
    // constraint count and derive the other from the number of children.
    enum class Constraint : uint8_t { FLEXIBLE = 0, FIXED_COLUMN_COUNT = 1, FIXED_ROW_COUNT = 2 };

    Corner StartCorner() const { return _corner; }
    void SetStartCorner(Corner c) { _corner = c; ui::MarkLayoutDirty(); }
    Axis StartAxis() const { return _axis; }
    void SetStartAxis(Axis a) { _axis = a; ui::MarkLayoutDirty(); }
    Vector2 CellSize() const { return _cellSize; }
    void SetCellSize(Vector2 s) { _cellSize = s; ui::MarkLayoutDirty(); }
    Vector2 Spacing() const { return _spacing; }
    // x is the gap between columns and y the gap between rows.
    void SetSpacing(Vector2 s) { _spacing = s; ui::MarkLayoutDirty(); }
    Constraint GetConstraint() const { return _constraint; }
    void SetConstraint(Constraint c) { _constraint = c; ui::MarkLayoutDirty(); }
    /// At least 1.
    int ConstraintCount() const { return _constraintCount; }
    // Values below 1 become 1, because the count is used as a divisor.
    void SetConstraintCount(int n) { _constraintCount = n < 1 ? 1 : n; ui::MarkLayoutDirty(); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    // Axis 0 writes the cell size and anchors, axis 1 the positions on both axes, so the
    // horizontal call alone does not place anything.
    void SetCellsAlongAxis(int axis);
    Corner _corner = Corner::UPPER_LEFT;
    Axis _axis = Axis::HORIZONTAL;
    Vector2 _cellSize{100, 100};
    Vector2 _spacing{0, 0};
    Constraint _constraint = Constraint::FLEXIBLE;
    // Has no effect while the constraint is FLEXIBLE.
    int _constraintCount = 2;
};

} // namespace engine
