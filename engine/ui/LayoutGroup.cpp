// Row, column and grid arrangement.
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Measures and places the children of row, column and grid groups. The horizontal input pass
// collects the participating children into _rectChildren, and the later passes reuse that list, so
// it has to run first. Input passes store minimum, preferred and flexible totals per axis; the set
// passes then compare these, or the cell counts, with the group's actual size and write the child
// rectangles. Rows and columns share one algorithm, steered by an axis and a direction flag, while
// the grid sets cell sizes in the horizontal pass and positions in the vertical one.
float Axis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
} // namespace

// Rebuilds the list in child order, which is also the order of placement. The pointers are not
// owned, and the list stays as it is until the next horizontal input pass.
void LayoutGroup::CollectChildren() {
    _rectChildren.clear();
    SceneObject& o = Owner();
    for (size_t i = 0; i < o.ChildCount(); ++i) {
        SceneObject* child = o.Child(i);
        if (!child->ActiveInHierarchy() || child->DestroyQueued()) continue;
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        bool ignore = false;
        // One active ignorer that says yes is enough to leave the child out; a disabled ignorer
        // has no say.
        for (size_t k = 0; k < child->ComponentCount() && !ignore; ++k) {
            Component* c = child->ComponentAt(k);
            if (auto* ig = dynamic_cast<ILayoutIgnorer*>(c); ig && c->IsActiveAndEnabled() && ig->IgnoreLayout()) ignore = true;
        }
        if (!ignore) _rectChildren.push_back(rt);
    }
}

void LayoutGroup::CalculateLayoutInputHorizontal() { CollectChildren(); }

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    _totalMin[axis] = min;
    _totalPreferred[axis] = preferred;
    _totalFlexible[axis] = flexible;
}

// Turns the anchor into 0, 0.5 or 1 per axis. This needs the nine values numbered 0 to 8, row by
// row from the upper left: 5 gives 5 % 3 = 2, so 1 horizontally, and 5 / 3 = 1, so 0.5 vertically.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(_alignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Finds where a block of content starts, measured from the left or top edge. With a width of 300,
// padding of 10 on both sides and 100 of content, the surplus is 180, so centred content starts at
// 10 + 90 = 100. When the content is too big the surplus is negative, and centred or far-aligned
// content moves back towards or past the near edge.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? _padding.Horizontal() : _padding.Vertical());
    RectTransform* rt = GetRectTransform();
    float available = rt ? Axis(rt->RectSize(), axis) : 0;
    float surplus = available - required;
    return static_cast<float>(axis == 0 ? _padding.left : _padding.top) + surplus * AlignmentOnAxis(axis);
}

// Passes the child's present size delta on as its size, so the caller chooses just the position.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, Axis(child.SizeDelta(), axis));
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::LEFT : RectTransform::Edge::TOP, pos, size);
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform& child, int axis, float& min, float& preferred,
                                                    float& flexible) const {
    if (!_control[axis]) {
        // A size the group does not control is fixed: it serves as both minimum and preferred
        // size, and layout elements on the child are not consulted.
        min = Axis(child.SizeDelta(), axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Raises the weight to at least 1 but keeps a larger one, so a child with 3 still gets three
    // times the share of a child with 1.
    if (_forceExpand[axis]) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when measuring across the direction of the group: a row's heights or a column's widths.
    // Those take the largest child, while sizes along the direction add up.
    bool alongOtherAxis = isVertical ^ (axis == 1);
    for (RectTransform* child : _rectChildren) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            // Two children of 50 and 70 with a spacing of 10 and a combined padding of 8 give 8 +
            // 60 + 80 = 148, and 138 once the last gap is taken off below.
            totalMin += min + _spacing;
            totalPreferred += preferred + _spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds a gap after each child, one too many. Without children no gap was added, so
    // none may be removed.
    if (!alongOtherAxis && !_rectChildren.empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Uses the totals CalcAlongAxis stored for the same axis, so that pass must have run since the
// children or settings changed.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    RectTransform* self = GetRectTransform();
    if (!self) return;
    float size = Axis(self->RectSize(), axis);
    float alignment = AlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical ^ (axis == 1);
    float innerSize = size - static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    size_t count = _rectChildren.size();
    // Reversing changes which child takes which place; the totals are the same in either order.
    auto childAt = [&](size_t i) { return _rectChildren[_reverse ? count - 1 - i : i]; };
    if (alongOtherAxis) {
        for (size_t i = 0; i < count; ++i) {
            RectTransform& child = *childAt(i);
            float min, preferred, flexible;
            GetChildSizes(child, axis, min, preferred, flexible);
            // Fills the inner size within the child's limits. With 180 inside a group of 200, a
            // child of minimum 50 and preferred 120 gets 120, or 180 if flexible. The inner
            // std::max keeps the upper limit from falling below the minimum, which std::clamp
            // requires.
            float required = std::clamp(innerSize, min, flexible > 0 ? std::max(min, size) : std::max(min, preferred));
            float start = StartOffset(axis, required);
            if (_control[axis]) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // The child keeps its size and is aligned within its slot: a child of 40 in a slot
                // of 180, centred, moves by 70.
                float offsetInCell = (required - Axis(child.SizeDelta(), axis)) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? Padding().left : Padding().top);
    float itemFlexibleMultiplier = 0;
    // Both figures include the padding, so this is the space left once the children have their
    // preferred sizes.
    float surplus = size - TotalPreferred(axis);
    if (surplus > 0) {
        if (TotalFlexible(axis) == 0) {
            // Nobody wants the extra space, so the whole block is aligned. StartOffset adds the
            // padding itself, hence its removal here.
            pos = StartOffset(axis, TotalPreferred(axis) - static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical()));
        } else if (TotalFlexible(axis) > 0) {
            // Shares the surplus by weight: 100 left over with weights 1 and 3 gives 25 per unit,
            // so 25 and 75.
            itemFlexibleMultiplier = surplus / TotalFlexible(axis);
        }
    }
    float minMaxLerp = 0;
    // Equal totals would divide by zero. Otherwise a size of 250 between totals of 200 and 300
    // gives 0.5, and a child of 40 to 80 gets 60. Below the total minimum the factor stays 0 and
    // the children overflow.
    if (TotalMin(axis) != TotalPreferred(axis)) {
        minMaxLerp = std::clamp((size - TotalMin(axis)) / (TotalPreferred(axis) - TotalMin(axis)), 0.0f, 1.0f);
    }
    for (size_t i = 0; i < count; ++i) {
        RectTransform& child = *childAt(i);
        float min, preferred, flexible;
        GetChildSizes(child, axis, min, preferred, flexible);
        float childSize = Lerp(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
        if (_control[axis]) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - Axis(child.SizeDelta(), axis)) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        // Advances by the slot, not by the child's own size, so an uncontrolled child smaller than
        // its slot leaves the rest empty.
        pos += childSize + _spacing;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // The list must be refreshed before it is measured; the vertical input pass relies on this and
    // does not collect again.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int count = static_cast<int>(_rectChildren.size());
    int minColumns = 1, preferredColumns = 1;
    if (_constraint == Constraint::FIXED_COLUMN_COUNT) {
        minColumns = preferredColumns = _constraintCount;
    } else if (_constraint == Constraint::FIXED_ROW_COUNT) {
        // Seven children in 3 rows need ceil(2.332) = 3 columns. The small subtraction keeps a
        // rounding error in an exact quotient from adding a column.
        minColumns = preferredColumns = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(_constraintCount) - 0.001f));
    } else {
        minColumns = 1;
        // Aims at a roughly square grid: 10 children prefer 4 columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    float pad = static_cast<float>(Padding().Horizontal());
    // Counts a gap with each column, then drops the last: 3 columns of 100 with gaps of 10 and
    // padding of 20 make 20 + 330 - 10 = 340. The -1 leaves the flexible size without an opinion.
    SetLayoutInputForAxis(pad + (_cellSize.x + _spacing.x) * static_cast<float>(minColumns) - _spacing.x,
                          pad + (_cellSize.x + _spacing.x) * static_cast<float>(preferredColumns) - _spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int count = static_cast<int>(_rectChildren.size());
    int minRows = 0;
    if (_constraint == Constraint::FIXED_COLUMN_COUNT) {
        minRows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(_constraintCount) - 0.001f));
    } else if (_constraint == Constraint::FIXED_ROW_COUNT) {
        minRows = _constraintCount;
    } else {
        RectTransform* rt = GetRectTransform();
        float width = rt ? rt->RectSize().x : 0;
        // Reads the width the horizontal pass has already set. Adding one gap makes up for the
        // last column having none: with a width of 340, padding 20, cells 100 and gaps 10, 330 /
        // 110 gives 3 columns. The 0.001 keeps an exact fit from rounding down.
        int cellCountX = std::max(1, static_cast<int>(std::floor((width - static_cast<float>(Padding().Horizontal()) + _spacing.x + 0.001f) / (_cellSize.x + _spacing.x))));
        minRows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(cellCountX)));
    }
    float minSpace = static_cast<float>(Padding().Vertical()) + (_cellSize.y + _spacing.y) * static_cast<float>(minRows) - _spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    int count = static_cast<int>(_rectChildren.size());
    if (axis == 0) {
        // Sizes first; positions in the vertical pass, when both sizes are known.
        for (RectTransform* child : _rectChildren) {
            child->SetAnchors({0, 1}, {0, 1});
            child->SetSizeDelta(_cellSize);
        }
        return;
    }
    RectTransform* rt = GetRectTransform();
    // With no children the clamps below would have an upper limit under their lower one.
    if (!rt || count == 0) return;
    float width = rt->RectSize().x, height = rt->RectSize().y;
    int cellCountX = 1, cellCountY = 1;
    if (_constraint == Constraint::FIXED_COLUMN_COUNT) {
        cellCountX = _constraintCount;
        // Integer division rounded up: 7 children in 3 columns take 2 + 1 = 3 rows.
        if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
    } else if (_constraint == Constraint::FIXED_ROW_COUNT) {
        cellCountY = _constraintCount;
        if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
    } else {
        // If a cell and its gap take no space, there is no limit to how many fit, and the division
        // is avoided. All children then fall on one line along that axis.
        cellCountX = _cellSize.x + _spacing.x <= 0 ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor((width - static_cast<float>(Padding().Horizontal()) + _spacing.x + 0.001f) / (_cellSize.x + _spacing.x))));
        cellCountY = _cellSize.y + _spacing.y <= 0 ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor((height - static_cast<float>(Padding().Vertical()) + _spacing.y + 0.001f) / (_cellSize.y + _spacing.y))));
    }
    // Splits the corner number into right (1) and lower (1) flags; LOWER_RIGHT, 3, gives both.
    int cornerX = static_cast<int>(_corner) % 2;
    int cornerY = static_cast<int>(_corner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (_axis == Axis::HORIZONTAL) {
        cellsPerMainAxis = cellCountX;
        // Limited to the number of children, so that a part-filled single row is aligned by the
        // cells it uses and not by all that would fit.
        actualX = std::clamp(cellCountX, 1, count);
        actualY = std::clamp(cellCountY, 1, static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(cellsPerMainAxis))));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, count);
        actualX = std::clamp(cellCountX, 1, static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(cellsPerMainAxis))));
    }
    Vector2 required{static_cast<float>(actualX) * _cellSize.x + static_cast<float>(actualX - 1) * _spacing.x,
                     static_cast<float>(actualY) * _cellSize.y + static_cast<float>(actualY - 1) * _spacing.y};
    Vector2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int px, py;
        if (_axis == Axis::HORIZONTAL) {
            // With 3 cells per row, child 5 lands in column 2 of row 1, counted from 0.
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        // Mirrors the index for a start on the right: of 3 columns, 0 becomes 2. The block itself
        // stays where the alignment put it.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        RectTransform& child = *_rectChildren[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (_cellSize.x + _spacing.x) * static_cast<float>(px), _cellSize.x);
        SetChildAlongAxis(child, 1, start.y + (_cellSize.y + _spacing.y) * static_cast<float>(py), _cellSize.y);
    }
}

} // namespace engine
