// UiInventoryGridCellController: the scrolling grid of inventory slots under every inventory window.
#pragma once

#include <functional>
#include <string_view>

#include "ui/widgets/BaseGridCellController.h"
#include "ui/widgets/UiBaseCellData.h"

class InventorySlotData;

/// One grid cell: the inventory slot it shows, or none for an empty cell. The slot belongs to its inventory.
class InventoryCellData final : public UiBaseCellData {
public:
    InventorySlotData* Slot = nullptr;
    void ClearData() override { Slot = nullptr; }
};

/// Rows of PerCellCount slots; only the rows the recycling list keeps active hold slot views, spawned from the UI
/// template pool as a row comes into view and returned to it when the row is recycled. Main thread only.
class UiInventoryGridCellController : public BaseGridCellController {
public:
    static constexpr std::string_view EMPTY_SLOT_NAME = "InventoryEmptySlot";
    static constexpr std::string_view BAG_SLOT_NAME = "UiInventoryBagSlot";
    static constexpr std::string_view SKILL_SLOT_NAME = "UiInventorySkillSlot";

    /// Invoked with the tapped slot's data.
    std::function<void(InventorySlotData*)> EventOnClick;

    /// Appends one cell showing `data`.
    void AddCellData(InventorySlotData* data);
    /// Pads the cells with empty ones so that at least one screenful of rows is drawn.
    void FillEmptySlot();
    /// The index of the first cell of slot type `type` and table id `attrId`; -1 when none.
    int GetSlotDataIndex(int type, int attrId) const;
    /// Scrolls at once so that the row of that cell starts the view.
    void SetScrollSlotPosition(int type, int attrId);
    /// Stacked entries of an equipment or costume slot, summed amount of an item slot, 0 for others.
    static int GetSlotCount(const InventorySlotData& slot);
    /// The slot shown by cell `index`, or null for an empty cell or an index outside the list.
    InventorySlotData* SlotAt(int index) const;
    /// The row view of row `row` while it is on screen, else null.
    engine::RecyclingCellView* ActiveRow(int row) const;
    /// Slot views currently spawned on the grid's rows.
    int SpawnedSlotCount() const;

    float GetCellSize(int dataIndex) override;
    engine::RecyclingCellView* SetCellView(int dataIndex) override;
    void OnCellViewWillRecycle(engine::RecyclingCellView& view) override;

private:
    /// Spawns the view of one slot under `row`: null for a slot type without a view.
    engine::Transform* SpawnGridSlot(InventorySlotData& data, engine::Transform& row);
    void FillRow(class UiCellGridGroup& row, int rowIndex);
};
