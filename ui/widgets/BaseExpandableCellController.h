// BaseExpandableCellController: a list in which one entry at a time is expanded to a larger size.
#pragma once

#include "ui/widgets/BaseCellController.h"

/// Keeps cells built up to 1000 units beyond the viewport on each side, and reloads keeping its position when its
/// rectangle changes size. Every entry is a UiBaseExpandCellData.
class BaseExpandableCellController : public BaseCellController {
public:
    /// The expanded size of an expanded entry, else its CellSize.
    float GetCellSize(int dataIndex) override;
    /// Toggles the entry and collapses every other one, then reloads at once so that the toggled cell keeps its
    /// place on screen. Nothing for an entry that is not expandable.
    void InitializeTween(int dataIndex, int cellViewIndex);

protected:
    void OnStart() override;
    void OnRectTransformDimensionsChange() override { ReloadData(true); }
};
