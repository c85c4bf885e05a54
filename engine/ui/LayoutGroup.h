// Layout groups: horizontal, vertical and grid arrangement of an object's children.
#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

class RectTransform;

/// Places the active children that do not ignore layout; reports their combined sizes as its own.
class LayoutGroup : public UiBehaviour, public ILayoutElement, public ILayoutGroup {
public:
    RectOffset Padding() const { return padding_; }
    void SetPadding(RectOffset p) { padding_ = p; ui::MarkLayoutDirty(); }
    TextAnchor ChildAlignment() const { return alignment_; }
    void SetChildAlignment(TextAnchor a) { alignment_ = a; ui::MarkLayoutDirty(); }

    void CalculateLayoutInputHorizontal() override;
    float MinWidth() const override { return totalMin_[0]; }
    float PreferredWidth() const override { return totalPreferred_[0]; }
    float FlexibleWidth() const override { return totalFlexible_[0]; }
    float MinHeight() const override { return totalMin_[1]; }
    float PreferredHeight() const override { return totalPreferred_[1]; }
    float FlexibleHeight() const override { return totalFlexible_[1]; }
    int LayoutPriority() const override { return 0; }

protected:
    void OnEnable() override { ui::MarkLayoutDirty(); }
    void OnDisable() override { ui::MarkLayoutDirty(); }
    void OnRectTransformDimensionsChange() override { ui::MarkLayoutDirty(); }

    /// Children taking part, refreshed by CalculateLayoutInputHorizontal.
    std::vector<RectTransform*> rectChildren_;
    void CollectChildren();
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float TotalMin(int axis) const { return totalMin_[axis]; }
    float TotalPreferred(int axis) const { return totalPreferred_[axis]; }
    float TotalFlexible(int axis) const { return totalFlexible_[axis]; }
    float AlignmentOnAxis(int axis) const;
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);

private:
    RectOffset padding_;
    TextAnchor alignment_ = TextAnchor::UPPER_LEFT;
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
};

/// Children in a row or a column, with spacing, size control and expansion.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s; ui::MarkLayoutDirty(); }
    bool ChildForceExpandWidth() const { return forceExpand_[0]; }
    void SetChildForceExpandWidth(bool on) { forceExpand_[0] = on; ui::MarkLayoutDirty(); }
    bool ChildForceExpandHeight() const { return forceExpand_[1]; }
    void SetChildForceExpandHeight(bool on) { forceExpand_[1] = on; ui::MarkLayoutDirty(); }
    /// Whether the group sets its children's sizes (else it only places them).
    bool ChildControlWidth() const { return control_[0]; }
    void SetChildControlWidth(bool on) { control_[0] = on; ui::MarkLayoutDirty(); }
    bool ChildControlHeight() const { return control_[1]; }
    void SetChildControlHeight(bool on) { control_[1] = on; ui::MarkLayoutDirty(); }
    bool ReverseArrangement() const { return reverse_; }
    void SetReverseArrangement(bool on) { reverse_ = on; ui::MarkLayoutDirty(); }

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;
    float spacing_ = 0;
    bool forceExpand_[2] = {true, true};
    bool control_[2] = {true, true};
    bool reverse_ = false;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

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
    enum class Corner : uint8_t { UPPER_LEFT = 0, UPPER_RIGHT = 1, LOWER_LEFT = 2, LOWER_RIGHT = 3 };
    enum class Axis : uint8_t { HORIZONTAL = 0, VERTICAL = 1 };
    enum class Constraint : uint8_t { FLEXIBLE = 0, FIXED_COLUMN_COUNT = 1, FIXED_ROW_COUNT = 2 };

    Corner StartCorner() const { return corner_; }
    void SetStartCorner(Corner c) { corner_ = c; ui::MarkLayoutDirty(); }
    Axis StartAxis() const { return axis_; }
    void SetStartAxis(Axis a) { axis_ = a; ui::MarkLayoutDirty(); }
    Vector2 CellSize() const { return cellSize_; }
    void SetCellSize(Vector2 s) { cellSize_ = s; ui::MarkLayoutDirty(); }
    Vector2 Spacing() const { return spacing_; }
    void SetSpacing(Vector2 s) { spacing_ = s; ui::MarkLayoutDirty(); }
    Constraint GetConstraint() const { return constraint_; }
    void SetConstraint(Constraint c) { constraint_ = c; ui::MarkLayoutDirty(); }
    /// At least 1.
    int ConstraintCount() const { return constraintCount_; }
    void SetConstraintCount(int n) { constraintCount_ = n < 1 ? 1 : n; ui::MarkLayoutDirty(); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void SetCellsAlongAxis(int axis);
    Corner corner_ = Corner::UPPER_LEFT;
    Axis axis_ = Axis::HORIZONTAL;
    Vector2 cellSize_{100, 100};
    Vector2 spacing_{0, 0};
    Constraint constraint_ = Constraint::FLEXIBLE;
    int constraintCount_ = 2;
};

} // namespace engine
