// Expanding one entry while keeping the toggled cell where it was on screen.
#include "ui/widgets/BaseExpandableCellController.h"

#include "ui/widgets/UiBaseExpandCellData.h"

namespace {
/// Look-ahead on each side, so neighbours of an expanding cell are already built.
constexpr float kLookAhead = 1000;
} // namespace

void BaseExpandableCellController::OnStart() {
    if (engine::RecyclingScrollList* list = ScrollRectEx()) {
        list->lookAheadBefore = kLookAhead;
        list->lookAheadAfter = kLookAhead;
    }
}

float BaseExpandableCellController::GetCellSize(int dataIndex) {
    // The cast yields null for a bad index, a placeholder or a plain entry, and all three get the
    // default size.
    const auto* entry = dynamic_cast<const UiBaseExpandCellData*>(FindData(dataIndex));
    if (!entry) return _defalutCellSize;
    return entry->IsExpand ? entry->ExpandedSize : entry->CellSize;
}

void BaseExpandableCellController::InitializeTween(int dataIndex, int cellViewIndex) {
    auto* toggled = dynamic_cast<UiBaseExpandCellData*>(FindData(dataIndex));
    if (!toggled) return;
    toggled->IsExpand = !toggled->IsExpand;
    // Leaves at most one entry expanded, and must precede the reload, which asks for the sizes
    // again.
    for (UiBaseCellData* entry : _dataList) {
        if (auto* other = dynamic_cast<UiBaseExpandCellData*>(entry); other && other != toggled) other->IsExpand = false;
    }
    engine::RecyclingScrollList* list = ScrollRectEx();
    if (!list) return;
    // Both values must be read before the reload changes the layout.
    const float before = list->GetScrollPositionForCellViewIndex(cellViewIndex);
    const float current = list->ScrollPosition();
    list->IgnoreLoopJump(true);
    list->ReloadData(0);
    const float after = list->GetScrollPositionForCellViewIndex(cellViewIndex);
    // A cell starting at 600 with the list at 500 sits 100 into the viewport. If it starts at 400
    // afterwards, the list goes to 400 - 100 = 300.
    list->SetScrollPositionImmediately(after - (before - current));
    list->IgnoreLoopJump(false);
}
