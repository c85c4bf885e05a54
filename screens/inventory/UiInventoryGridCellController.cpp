// The inventory grid: cells, empty padding, rows filled with slot views as they come into view.
#include "screens/inventory/UiInventoryGridCellController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/pools/GameObjectPoolManager.h"
#include "data/tables/SkillTables.h"
#include "data/tables/TableUtil.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "player/UserManager.h"
#include "player/inventory/InventorySlotData.h"
#include "records/NetPlayerData.h"
#include "screens/inventory/UiInventorySlots.h"
#include "ui/widgets/UiCellGridGroup.h"
#include "ui/widgets/UiUtilReward.h"

namespace {

/// The bag-slot parts every kind sets, so a pooled slot never shows what its last use left on it.
void ResetBagSlot(UiInventoryBagSlot& slot) {
    // The new mark, the filter overlay and the count are not reset here, because each bag case in
    // SpawnGridSlot sets all three itself. A new kind of bag slot has to do the same.
    slot.SetSlotSelected(false);
    slot.SetLocked(false);
    slot.SetTradeable(0);
    slot.SetMasteryLevel(0);
    slot.SetEnhanceCount(0);
    slot.SetEnchanted(false);
    slot.SetEquiped(false);
}

} // namespace

// The cell stores the pointer and not a copy, so the slot data must outlive its cell in the grid.
void UiInventoryGridCellController::AddCellData(InventorySlotData* data) {
    auto* cell = GetInstance<InventoryCellData>();
    cell->Slot = data;
    AddData(cell);
}

// Call this after the real cells are added, because the padding is worked out from the current
// data count. With a view of 500, a row step of 110 and 5 cells per row, 4 whole rows fit, which
// makes 20 cells; 12 real cells then get 8 empty ones. With 20 or more cells the loop does not
// run.
void UiInventoryGridCellController::FillEmptySlot() {
    engine::RecyclingScrollList* list = ScrollRectEx();
    auto* rect = GetComponent<engine::RectTransform>();
    if (!list || !rect) return;
    const bool vertical = list->Direction() == engine::RecyclingScrollList::ScrollDirection::VERTICAL;
    // The view is measured along the scroll direction: height for a vertical list, width
    // otherwise.
    const float viewSize = vertical ? rect->RectSize().y : rect->RectSize().x;
    const float rowSize = CellHeight() + list->spacing;
    // A row step of zero would make the division below infinite, and converting that to int is
    // undefined.
    if (rowSize <= 0) return;
    const int rowsThatFit = static_cast<int>(std::floor(viewSize / rowSize));
    const int missing = PerCellCount() * rowsThatFit - GetDataCount();
    // A null entry is the padding cell: SlotAt returns null for it and FillRow then spawns the
    // empty slot prefab.
    for (int i = 0; i < missing; ++i) AddData(nullptr);
}

InventorySlotData* UiInventoryGridCellController::SlotAt(int index) const {
    // The cast yields null for a padding entry as well as for cell data of another type, so one
    // test covers both.
    const auto* cell = dynamic_cast<const InventoryCellData*>(FindData(index));
    return cell ? cell->Slot : nullptr;
}

// Linear scan from the start that skips empty cells. Type and id must both match, since slots of
// different types in one grid may carry the same Idx.
int UiInventoryGridCellController::GetSlotDataIndex(int type, int attrId) const {
    for (int i = 0; i < GetDataCount(); ++i) {
        const InventorySlotData* slot = SlotAt(i);
        if (slot && static_cast<int>(slot->SlotType) == type && slot->Idx == attrId) return i;
    }
    return -1;
}

void UiInventoryGridCellController::SetScrollSlotPosition(int type, int attrId) {
    const int index = GetSlotDataIndex(type, attrId);
    if (index < 0) return;
    // The base class scrolls by row, so the cell index is divided by the row width: cell 13 with 5
    // per row lies in row 2. The max keeps a cell count of zero from dividing by zero. An entry
    // that is not found leaves the scroll position alone.
    BaseCellController::SetScrollSlotPosition(index / std::max(1, PerCellCount()));
}

// The casts are unchecked and trust SlotType to name the concrete class, so a slot whose type does
// not match its class gives undefined behaviour.
int UiInventoryGridCellController::GetSlotCount(const InventorySlotData& slot) {
    switch (slot.SlotType) {
    case INVENTORY_SLOT_TYPE::EQUIPMENT: return static_cast<const EquipmentInventorySlotData&>(slot).GetCount();
    case INVENTORY_SLOT_TYPE::COSTUME: return static_cast<const CostumeInventorySlotData&>(slot).GetCount();
    case INVENTORY_SLOT_TYPE::ITEM: return static_cast<const ItemInventorySlotData&>(slot).GetCount();
    default: return 0;
    }
}

// Rows share one height, so the index is ignored.
float UiInventoryGridCellController::GetCellSize(int) { return CellHeight(); }

// The index counts rows and not slots, which is why it goes to FillRow as the row index. The base
// class supplies the row view, and this override replaces what the row contains.
engine::RecyclingCellView* UiInventoryGridCellController::SetCellView(int dataIndex) {
    auto* row = dynamic_cast<UiCellGridGroup*>(BaseGridCellController::SetCellView(dataIndex));
    if (!row) return nullptr;
    // A reused row may still hold the slots of the row it showed before.
    ClearGroupInstance(row);
    FillRow(*row, dataIndex);
    return row;
}

void UiInventoryGridCellController::FillRow(UiCellGridGroup& row, int rowIndex) {
    GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
    const int perRow = std::max(1, PerCellCount());
    for (int c = 0; c < perRow; ++c) {
        // Row 2 with 5 cells per row covers cells 10 to 14. In a last row that is partly used, the
        // indexes past the end give null and the row is completed with empty slots.
        InventorySlotData* slot = SlotAt(rowIndex * perRow + c);
        engine::Transform* spawned = slot ? SpawnGridSlot(*slot, row.GetTransform()) : nullptr;
        // Reached for an empty cell, for a slot type without a view and for a failed spawn, so a
        // column is left out only when the empty prefab fails too.
        if (!spawned) spawned = pools.SpawnUiPrefab(std::string(EMPTY_SLOT_NAME), &row.GetTransform());
        if (!spawned) continue;
        // Moves each new slot behind the earlier ones, so the sibling order under the row follows
        // the column order whatever place the pool gave it.
        spawned->Owner().SetAsLastSibling();
        // OnCellViewWillRecycle walks this list to clear the slots, so a view left out of it would
        // miss that cleanup.
        row.SlotInstnaces.emplace_back(spawned);
    }
}

engine::Transform* UiInventoryGridCellController::SpawnGridSlot(InventorySlotData& data, engine::Transform& row) {
    GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
    const bool skill = data.SlotType == INVENTORY_SLOT_TYPE::SKILL;
    // Tested before anything is taken from the pool; FillRow answers the null with an empty slot.
    if (data.SlotType == INVENTORY_SLOT_TYPE::PET || data.SlotType == INVENTORY_SLOT_TYPE::MAX) return nullptr;
    engine::Transform* spawned = pools.SpawnUiPrefab(std::string(skill ? SKILL_SLOT_NAME : BAG_SLOT_NAME), &row);
    if (!spawned) return nullptr;
    auto* itemSlot = spawned->Owner().GetComponent<UiItemSlot>();
    // A prefab without a UiItemSlot is still returned and placed, but gets no icon, marks or tap
    // handler.
    if (!itemSlot) return spawned;
    engine::Ref<UiInventoryGridCellController> self(this);
    // The tap handler keeps this raw pointer, so the slot data must stay alive while the view can
    // be tapped. The grid itself is held through a Ref and tested at tap time.
    InventorySlotData* target = &data;
    // A pooled view may still carry the handler of its last use; without this a tap could also
    // report the earlier slot. EventOnClick is read when the tap happens, so it may be assigned
    // after the rows are filled.
    itemSlot->RemoveAllClickEvent();
    itemSlot->AddClickEvent([self, target] {
        if (self && self->EventOnClick) self->EventOnClick(target);
    });
    switch (data.SlotType) {
    case INVENTORY_SLOT_TYPE::ITEM: {
        // The downcast relies on the prefab chosen above: every type but SKILL gets the bag slot
        // prefab, which must carry a UiInventoryBagSlot.
        auto& slot = static_cast<UiInventoryBagSlot&>(*itemSlot);
        UiUtil::ApplyItemSlotIcon(slot, Reward(REWARD_TYPE::ITEM, data.Idx, 1));
        // The reset has to come before the setters below, or it would wipe the marks they have
        // just set. The equipment and costume cases keep the same order.
        ResetBagSlot(slot);
        slot.SetSlotSelected(data.IsSelected);
        slot.SetNewMark(data.IsNew);
        slot.SetFiltered(data.IsFiltered);
        slot.SetCount(GetSlotCount(data));
        break;
    }
    case INVENTORY_SLOT_TYPE::EQUIPMENT: {
        auto& slot = static_cast<UiInventoryBagSlot&>(*itemSlot);
        const auto& equipment = static_cast<const EquipmentInventorySlotData&>(data);
        UiUtil::ApplyItemSlotIcon(slot, Reward(REWARD_TYPE::EQUIPMENT, data.Idx, 0));
        ResetBagSlot(slot);
        slot.SetEquiped(equipment.IsEquiped);
        slot.SetSlotSelected(data.IsSelected);
        slot.SetMasteryLevel(equipment.MasteryLevel);
        slot.SetNewMark(data.IsNew);
        slot.SetFiltered(data.IsFiltered);
        slot.SetLocked(equipment.IsLock);
        // For equipment the shared Level field is shown as the enhance count, whereas the skill
        // case shows it as the skill's level.
        slot.SetEnhanceCount(data.Level);
        slot.SetEnchanted(equipment.IsEnchanted);
        slot.SetCount(GetSlotCount(data));
        break;
    }
    case INVENTORY_SLOT_TYPE::COSTUME: {
        auto& slot = static_cast<UiInventoryBagSlot&>(*itemSlot);
        const auto& costume = static_cast<const CostumeInventorySlotData&>(data);
        UiUtil::ApplyItemSlotIcon(slot, Reward(REWARD_TYPE::COSTUME, data.Idx, 0));
        ResetBagSlot(slot);
        slot.SetEquiped(costume.IsEquip);
        slot.SetSlotSelected(data.IsSelected);
        slot.SetLocked(costume.IsLock);
        slot.SetNewMark(data.IsNew);
        slot.SetFiltered(data.IsFiltered);
        slot.SetCount(GetSlotCount(data));
        break;
    }
    case INVENTORY_SLOT_TYPE::SKILL: {
        auto& slot = static_cast<UiInventorySkillSlot&>(*itemSlot);
        const auto& skill = static_cast<const SkillInventorySlotData&>(data);
        if (const auto* row = TableUtil::FindSkillTableData(data.Idx)) slot.SetIconImage(row->atlas_name, row->icon_name);
        const NetPlayerData* player = UserManager::Instance().PlayerData.get();
        // Without player data the level counts as 0, so an unacquired skill with a required level
        // of 1 or more appears locked.
        const int level = player ? player->level : 0;
        // At player level 10, an unacquired skill that requires 15 shows the cover with 15, and
        // one that requires 8 shows the learnable mark.
        slot.SetAcquire(skill.IsAcquired, level >= skill.RequireLevel, skill.RequireLevel);
        slot.SetEquiped(skill.IsEquiped);
        // The skill slot overrides SetCount to write a level text, so the level goes in through
        // the count setter, and 0 hides the level group.
        slot.SetCount(data.Level);
        slot.SetFiltered(data.IsFiltered);
        break;
    }
    default: break;
    }
    return spawned;
}

// The slots are cleared while the row still lists them, and only then is the group emptied; in the
// opposite order there would be nothing left to walk. The Ref test skips views that no longer
// exist.
void UiInventoryGridCellController::OnCellViewWillRecycle(engine::RecyclingCellView& view) {
    BaseGridCellController::OnCellViewWillRecycle(view);
    auto* row = dynamic_cast<UiCellGridGroup*>(&view);
    if (!row) return;
    for (engine::Ref<engine::Transform>& ref : row->SlotInstnaces)
        if (engine::Transform* t = ref.Get())
            if (auto* slot = t->Owner().GetComponent<UiItemSlot>()) slot->ClearSlot();
    ClearGroupInstance(row);
}

engine::RecyclingCellView* UiInventoryGridCellController::ActiveRow(int row) const {
    // ScrollRectEx is not a const method, so the cast makes it callable from this const lookup.
    // SpawnedSlotCount does the same.
    auto* self = const_cast<UiInventoryGridCellController*>(this);
    engine::RecyclingScrollList* list = self->ScrollRectEx();
    return list ? list->GetCellViewAtDataIndex(row) : nullptr;
}

int UiInventoryGridCellController::SpawnedSlotCount() const {
    auto* self = const_cast<UiInventoryGridCellController*>(this);
    engine::RecyclingScrollList* list = self->ScrollRectEx();
    if (!list) return 0;
    int count = 0;
    // Only active rows are summed. FillRow records empty slots in the row just like filled ones.
    for (engine::RecyclingCellView* view : list->ActiveCellViews())
        if (auto* row = dynamic_cast<UiCellGridGroup*>(view)) count += row->GetCellGroupCount();
    return count;
}
