// UiBaseExpandCellData: an entry of an expandable list, shown larger while it is expanded.
#pragma once

#include "ui/widgets/UiBaseCellData.h"

/// At most one entry of a list is expanded at a time; clearing an entry collapses it.
class UiBaseExpandCellData : public UiBaseCellData {
public:
    bool IsExpand = false;
    float ExpandedSize = 0;

    float SizeDifference() const { return ExpandedSize - CellSize; }
    void ClearData() override { IsExpand = false; }
};
