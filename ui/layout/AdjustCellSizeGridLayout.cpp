// Cell sizes and gaps of a fixed-count grid.
#include "ui/layout/AdjustCellSizeGridLayout.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace {
/// `gap` limited to half a cell, then to at least 0 (a cell of no size leaves no gap).
float Within(float gap, float halfCell) { return std::max(0.0f, std::min(gap, halfCell)); }
} // namespace

// Looks up only the references still missing, and fails unless both are present. The update
// methods then leave the grid untouched, and the next call tries the lookup again.
bool AdjustCellSizeGridLayout::Cache() {
    if (!_cachedGridGroup) _cachedGridGroup = GetComponent<engine::GridLayoutGroup>();
    if (!_cachedTransform) _cachedTransform = GetRectTransform();
    return _cachedGridGroup && _cachedTransform;
}

void AdjustCellSizeGridLayout::OnEnable() {
    // Only the first activation adjusts the grid. After that, recomputing depends on a change of
    // the rectangle or a direct call to an update method.
    if (_activatedOnce) return;
    _activatedOnce = true;
    Adjust();
}

void AdjustCellSizeGridLayout::OnRectTransformDimensionsChange() { Adjust(); }

void AdjustCellSizeGridLayout::Adjust() {
    // One of cell size and gap is computed and the other is its input, so only the one chosen by
    // expandType is written back.
    switch (expandType) {
    case ExpandMode::CELL: UpdateCellSize(); break;
    case ExpandMode::SPACE: UpdateCellSpace(); break;
    }
}

void AdjustCellSizeGridLayout::UpdateCellSize() {
    if (!Cache()) return;
    engine::GridLayoutGroup& grid = *_cachedGridGroup;
    const engine::Vector2 size = _cachedTransform->RectSize();
    const engine::RectOffset pad = grid.Padding();
    const auto n = static_cast<float>(grid.ConstraintCount());
    engine::Vector2 cell = grid.CellSize();
    const engine::Vector2 spacing = grid.Spacing();
    if (axisType == AxisMode::X) {
        // n cells have n - 1 gaps between them. A width of 530 with margins of 10 and 10, a
        // spacing of 10 and n = 4 gives (530 - 20 - 30) / 4 = 120; with FIXED and a cellRatio of
        // 1.5, the cell height becomes 180.
        cell.x = (size.x - static_cast<float>(pad.left) - static_cast<float>(pad.right) - spacing.x * (n - 1)) / n;
        if (ratioMode == RatioMode::FIXED) cell.y = cell.x * cellRatio;
    } else {
        cell.y = (size.y - static_cast<float>(pad.top) - static_cast<float>(pad.bottom) - spacing.y * (n - 1)) / n;
        // The ratio always multiplies the computed axis, so here it means width over height, while
        // in X mode it means height over width. Switching axisType with the same cellRatio
        // therefore changes the cell's shape unless the ratio is 1.
        if (ratioMode == RatioMode::FIXED) cell.x = cell.y * cellRatio;
    }
    grid.SetCellSize(cell);
}

void AdjustCellSizeGridLayout::UpdateCellSpace() {
    if (!Cache()) return;
    engine::GridLayoutGroup& grid = *_cachedGridGroup;
    const engine::Vector2 size = _cachedTransform->RectSize();
    const engine::RectOffset pad = grid.Padding();
    const auto n = static_cast<float>(grid.ConstraintCount());
    const engine::Vector2 cell = grid.CellSize();
    engine::Vector2 spacing = grid.Spacing();
    // The gap is shared over n + 1 spaces although the grid only puts spaces between cells: the margins count too.
    if (axisType == AxisMode::X) {
        // A width of 500 with margins of 10 and 10 and four cells of 100 gives (500 - 20 - 400) /
        // 5 = 16, below the limit of 50. With one such cell, 380 / 2 = 190 is cut to 50; cells too
        // wide for the rectangle give a negative share, which becomes 0.
        const float gap =
            Within((size.x - static_cast<float>(pad.left) - static_cast<float>(pad.right) - cell.x * n) / (n + 1), cell.x / 2);
        spacing.x = gap;
        // The ratio is applied after the limit, so the other gap is not itself held to half a
        // cell: a gap of 16 with a ratio of 4 gives 64.
        if (ratioMode == RatioMode::FIXED) spacing.y = gap * cellRatio;
    } else {
        const float gap =
            Within((size.y - static_cast<float>(pad.top) - static_cast<float>(pad.bottom) - cell.y * n) / (n + 1), cell.y / 2);
        spacing.y = gap;
        if (ratioMode == RatioMode::FIXED) spacing.x = gap * cellRatio;
    }
    grid.SetSpacing(spacing);
}

void AdjustCellSizeGridLayout::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    // The values are only stored here; the grid takes them up at the next adjustment.
    axisType = engine::ReadTemplateEnum(p, "axisType", axisType, ctx);
    ratioMode = engine::ReadTemplateEnum(p, "ratioMode", ratioMode, ctx);
    cellRatio = p.GetFloat("cellRatio", cellRatio);
    expandType = engine::ReadTemplateEnum(p, "expandType", expandType, ctx);
}
