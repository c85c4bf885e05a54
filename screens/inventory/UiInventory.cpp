// The inventory grid window: building, ordering and filtering its slots, its tabs, and what a tap does.
#include "screens/inventory/UiInventory.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/ui/RecyclingScrollList.h"
#include "player/UserManager.h"
#include "player/inventory/InventorySlotData.h"
#include "player/inventory/InventorySortHandler.h"
#include "player/inventory/InventoryUtil.h"
#include "player/record/RecordUtil.h"
#include "player/store/BagEntry.h"
#include "records/NetBagData.h"
#include "screens/inventory/UiInventoryGridCellController.h"
#include "screens/inventory/UiItemInfoPopupWindow.h"
#include "screens/inventory/UiLobbyCostumePopupWindow.h"
#include "screens/inventory/UiLobbyEquipmentPopupWindow.h"
#include "screens/inventory/UiLobbyMonsterCardPopupWindow.h"
#include "screens/inventory/UiLobbySkillPopupWindow.h"
#include "screens/inventory/UiInventorySorter.h"
#include "ui/framework/UiBaseMenuTab.h"
#include "ui/framework/UiUtilCore.h"
#include "ui/widgets/UiCellGridGroup.h"

namespace {

/// The first entry of a slot's stack when it is a stack of bag entries, else null.
const NetBagData* FirstEntry(const InventorySlotData& slot) {
    // A slot that is no stack of bag entries and a stack that holds nothing both give null, so
    // callers need only one test.
    const auto* stack = dynamic_cast<const ICollectableSlot<NetBagData>*>(&slot);
    if (!stack || stack->GetData().empty()) return nullptr;
    return stack->GetData().front();
}

bool IsEquipped(const InventorySlotData& slot) {
    // The two kinds keep the flag in different members, so SlotType chooses the cast and must
    // match the object's real class. Any other kind, skills included, counts as not equipped here.
    if (slot.SlotType == INVENTORY_SLOT_TYPE::EQUIPMENT)
        return static_cast<const EquipmentInventorySlotData&>(slot).IsEquiped;
    if (slot.SlotType == INVENTORY_SLOT_TYPE::COSTUME) return static_cast<const CostumeInventorySlotData&>(slot).IsEquip;
    return false;
}

} // namespace

bool SetBagEntryLock(NetBagData& entry, bool lock) {
    // Only the value 1 counts as locked, so an entry with locked 0 and a request to unlock compare
    // equal and nothing is sent.
    if ((entry.locked == 1) == lock) return false;
    UserManager& user = UserManager::Instance();
    // The record has to be taken before the flag changes below, because it must name the entry in
    // its old state.
    const BagRecordData record = user.GetBagRecordData(&entry);
    const bool equipped = user.FindEquipSlot(entry) != EQUIP_SLOT_TYPE::MAX;
    entry.locked = lock ? 1 : 0;
    RecordUtil::SetLockBagRecord(record, lock, equipped);
    return true;
}

void UiInventoryBase::OnCreate() {
    UiBaseDockWindow::OnCreate();
    _tabInventoryCatogory = BindNode<UiBaseMenuTab>("_tabInventoryCatogory", true);
    _uiInventoryController = BindNode<UiInventoryGridCellController>("_uiInventoryController");
    _inventorySorter = BindNode<UiInventorySorter>("_inventorySorter", true);
    if (UiInventoryGridCellController* grid = _uiInventoryController.Get()) grid->Initialized();
    engine::Ref<UiInventoryBase> self(this);
    if (UiBaseMenuTab* tabs = _tabInventoryCatogory.Get())
        tabs->EventOnClickTab.AddListener([self](int index) {
            if (self) self->OnClickInventoryCategoryTab(index);
        });
    if (UiInventorySorter* sorter = _inventorySorter.Get())
        sorter->OnChangeFilter.AddListener([self] {
            if (self) self->Refresh();
        });
}

void UiInventoryBase::OnDisplay(bool isActive) {
    UiBaseDockWindow::OnDisplay(isActive);
    if (!isActive) StopAllRoutines();
}

void UiInventoryBase::OnDestroy() {
    StopAllRoutines();
    // The slot data live in the run's object pool; they go back to it with the window.
    ReleaseSlotDatas();
    UiBaseDockWindow::OnDestroy();
}

void UiInventoryBase::SetSortHandler(InventorySortHandler* handler) {
    _sortHandler = handler;
    if (UiInventorySorter* sorter = _inventorySorter.Get()) sorter->SetHandler(handler);
}

int UiInventoryBase::SetAddClickDelegate(OnClickInvneoryDelegate ev) {
    // An empty function is refused with id 0. If it were added, the signal would no longer be
    // empty and taps would stop opening the detail popups.
    if (!ev) return 0;
    return _onClickSlotDelegate.AddListener(std::move(ev));
}

void UiInventoryBase::SetRemoveClickDelegate(int id) { _onClickSlotDelegate.RemoveListener(id); }

void UiInventoryBase::SetParent(UiBaseWindow* host) {
    UiBaseDockWindow::SetParent(host);
    if (!host) return;
    engine::Ref<UiInventoryBase> self(this);
    host->SetQuitCallBack([self] {
        if (self) self->Quit();
    });
}

void UiInventoryBase::OnDetach() {
    // With the slots released first, the reset finds none left to unmark; it empties the selection
    // and reloads the cleared grid. Once the listeners are gone, taps fall back to the default use
    // until another host adds its own.
    UiBaseDockWindow::OnDetach();
    ReleaseSlotDatas();
    ResetSelecetedSlot();
    _onClickSlotDelegate.RemoveAllListeners();
}

void UiInventoryBase::InitializeInventory() { ReleaseSlotDatas(); }

void UiInventoryBase::ReleaseSlotDatas() {
    // The grid and the display list let go of their pointers before the slots return to the pool,
    // where they can be handed out again. The loop runs over _taken because RemoveSlotData drops
    // slots from the display list, and those would otherwise never be returned.
    if (UiInventoryGridCellController* grid = _uiInventoryController.Get()) grid->ClearDataInstance();
    _inventorySlotDatas.clear();
    InstancePoolManager& pool = InstancePoolManager::Instance();
    for (InventorySlotData* slot : _taken) {
        slot->ClearData();
        pool.RemoveInstance(slot);
    }
    _taken.clear();
    ++_buildCount;
}

void UiInventoryBase::RemoveSlotData(InventorySlotData* slot) { std::erase(_inventorySlotDatas, slot); }

void UiInventoryBase::BindGridClick() {
    UiInventoryGridCellController* grid = _uiInventoryController.Get();
    if (!grid) return;
    engine::Ref<UiInventoryBase> self(this);
    // Assigned rather than added, so binding again replaces the handler and a tap is not handled
    // twice.
    grid->EventOnClick = [self](InventorySlotData* slot) {
        if (self) self->OnClickInvneorySlot(slot);
    };
}

IInventoryEquipSlotHost* UiInventoryBase::EquipSlotHost() const {
    // Gives null both without a host and for a host that does not implement the interface.
    return dynamic_cast<IInventoryEquipSlotHost*>(ParentWindow());
}

void UiInventoryBase::SetInventoryTab(int index) {
    if (UiInventoryGridCellController* grid = _uiInventoryController.Get()) grid->ResetScorllPositon();
    if (UiBaseMenuTab* tabs = _tabInventoryCatogory.Get()) tabs->SetMenuTab(index);
}

bool UiInventoryBase::IsDisplay(const InventorySlotData& slot) const {
    return !(_sortHandler && _sortHandler->IsFilteredMode() && slot.IsFiltered);
}

void UiInventoryBase::CreateInventorySlot() {
    UiInventoryGridCellController* grid = _uiInventoryController.Get();
    if (grid) grid->ClearDataInstance();
    // Sorting comes before the grid test because the grade searches walk this same list and return
    // the first match in its order. Filtered slots stay in the list and are only kept off the
    // grid, so the searches can still return them.
    if (_sortHandler) InventoryUtil::Sort(*_sortHandler, _inventorySlotDatas);
    if (!grid) return;
    for (InventorySlotData* slot : _inventorySlotDatas)
        if (IsDisplay(*slot)) grid->AddCellData(slot);
    grid->FillEmptySlot();
    grid->ReloadData(true);
}

void UiInventoryBase::OnClickInvneorySlot(InventorySlotData* slotData) {
    if (!slotData) return;
    // The new mark is removed before the tap is passed on, so it goes even when the player then
    // declines the lock question.
    if (slotData->IsNew)
        if (const NetBagData* first = FirstEntry(*slotData)) UserManager::Instance().RemoveNewBagData(*first);
    // The lock question below applies only when a host is listening; without one, a locked slot
    // opens its detail popup directly.
    if (_onClickSlotDelegate.Empty()) {
        UseInventorySlot(*slotData);
        return;
    }
    const auto* lockable = dynamic_cast<const ILockableSlot*>(slotData);
    if (lockable && lockable->IsLockedSlot()) {
        // The answer may come after a rebuild gave the slot back to the pool: then it is no longer the slot tapped.
        const uint64_t build = _buildCount;
        engine::Ref<UiInventoryBase> self(this);
        UiUtil::SetMessage("해당 아이템은 잠금되어있습니다.\n 정말로 진행하시겠습니까?", "",
                           [self, slotData, build](bool isOk) {
                               // If the slot was tapped at build 4 and a release has since made it
                               // 5, the yes is ignored. The counter is compared before slotData is
                               // used, as the pointer may by then serve another slot.
                               if (isOk && self && self->_buildCount == build) self->InvokeHost(slotData);
                           },
                           MessageWindowType::TwoButton);
        return;
    }
    InvokeHost(slotData);
}

void UiInventoryBase::InvokeHost(InventorySlotData* slot) { _onClickSlotDelegate.Invoke(slot); }

void UiInventoryBase::UseInventorySlot(InventorySlotData& slot) {
    const NetBagData* first = FirstEntry(slot);
    UserManager& user = UserManager::Instance();
    engine::Ref<UiInventoryBase> self(this);
    // SlotType decides both the popup and the static casts. Items, equipment and costumes need a
    // first stack entry and do nothing without one, while a skill is described by its slot data
    // alone.
    switch (slot.SlotType) {
    case INVENTORY_SLOT_TYPE::ITEM: {
        if (!first) return;
        const auto type = static_cast<const ItemInventorySlotData&>(slot).ItemType;
        // Item types that match neither this branch nor the monster card one open nothing.
        if (type == ITEM_TYPE::NONE || type == ITEM_TYPE::RESOURCE_BOX || type == ITEM_TYPE::BLESS_SCROLL ||
            type == ITEM_TYPE::SELECTIVE_BOX) {
            UiItemInfoPopupWindow* popup = DetailPopup<UiItemInfoPopupWindow>();
            if (!popup) return;
            popup->SetQuitCallBack([self] {
                if (self) self->Refresh();
            });
            popup->SetItemData(*first);
            popup->Open();
        } else if (type == ITEM_TYPE::MONSTER_CARD) {
            UiLobbyMonsterCardPopupWindow* popup = DetailPopup<UiLobbyMonsterCardPopupWindow>();
            if (!popup) return;
            // The record is passed only if the player has one for this card; otherwise the popup
            // gets just the table id. The two setters differ by a single letter in their names but
            // take different arguments.
            if (NetMonsterCardData* card = user.FindMonsterCardData(first->attr_idx)) popup->SetMosterCardData(card);
            popup->SetMonsterCardData(first->attr_idx);
            popup->Open();
        }
        return;
    }
    case INVENTORY_SLOT_TYPE::EQUIPMENT: {
        if (!first) return;
        UiLobbyEquipmentPopupWindow* popup = DetailPopup<UiLobbyEquipmentPopupWindow>();
        if (!popup) return;
        popup->SetParent(ParentWindow());
        // FindEquipSlot answers MAX for an entry that is in no equip slot, so any other value
        // means equipped.
        popup->SetBagEquipmentData(user.FindBagData(*first), user.FindEquipSlot(*first) != EQUIP_SLOT_TYPE::MAX);
        popup->Open();
        return;
    }
    case INVENTORY_SLOT_TYPE::SKILL: {
        const auto& skill = static_cast<const SkillInventorySlotData&>(slot);
        UiLobbySkillPopupWindow* popup = DetailPopup<UiLobbySkillPopupWindow>();
        if (!popup) return;
        popup->SetParent(ParentWindow());
        popup->SetSkill(skill.SkillData, slot.Idx, skill.IsAcquired, skill.IsEquiped, slot.IsFiltered);
        popup->Open();
        return;
    }
    case INVENTORY_SLOT_TYPE::COSTUME: {
        if (!first) return;
        UiLobbyCostumePopupWindow* popup = DetailPopup<UiLobbyCostumePopupWindow>();
        if (!popup) return;
        popup->Open();
        popup->SetEquipment(user.FindBagData(*first), user.FindEquipSlot(*first) != EQUIP_SLOT_TYPE::MAX);
        popup->SetParent(ParentWindow());
        return;
    }
    default: return;
    }
}

InventorySlotData* UiInventoryBase::FindInventorySlot(const NetBagData& data) const {
    for (InventorySlotData* slot : _inventorySlotDatas) {
        // The index test is a cheap filter before the cast and the walk through the stack. Entries
        // are matched by serial code and content rather than by address, so a copy of an entry
        // finds its slot too.
        if (slot->Idx != data.attr_idx) continue;
        const auto* stack = dynamic_cast<const ICollectableSlot<NetBagData>*>(slot);
        if (!stack || stack->GetData().empty()) continue;
        for (const NetBagData* entry : stack->GetData())
            if (entry->serial_code == data.serial_code && Extensions::Compare(*entry, data)) return slot;
    }
    return nullptr;
}

// Walks the slots in display order and returns the first whose grade matches exactly. Slots
// already selected are passed over, so repeated calls yield different slots only if the caller
// marks each result as selected in between.
InventorySlotData* UiInventoryBase::FindFree(int grade, bool mixableOnly) const {
    for (InventorySlotData* slot : _inventorySlotDatas) {
        if (mixableOnly) {
            const auto* mixable = dynamic_cast<const IMixableSlot*>(slot);
            if (!mixable || !mixable->IsMixableSlot()) continue;
            const auto* lockable = dynamic_cast<const ILockableSlot*>(slot);
            if (lockable && lockable->IsLockedSlot()) continue;
        }
        if (IsEquipped(*slot) || slot->IsSelected) continue;
        const auto* stack = dynamic_cast<const ICollectableSlot<NetBagData>*>(slot);
        // Only an empty stack is skipped; a slot that is no stack of bag entries goes on to the
        // grade test.
        if (stack && stack->GetData().empty()) continue;
        if (slot->Grade == grade) return slot;
    }
    return nullptr;
}

InventorySlotData* UiInventoryBase::FindMixableGradeData(int grade) const { return FindFree(grade, true); }
InventorySlotData* UiInventoryBase::FindGradeData(int grade) const { return FindFree(grade, false); }

engine::Transform* UiInventoryBase::FindSkillSlot(int tableId) const {
    UiInventoryGridCellController* grid = _uiInventoryController.Get();
    if (!grid) return nullptr;
    const int index = grid->GetSlotDataIndex(static_cast<int>(INVENTORY_SLOT_TYPE::SKILL), tableId);
    if (index < 0) return nullptr;
    // Avoids a division by zero when the grid reports no cells per row. With 5 per row, index 7
    // gives row 1 and column 2.
    const int perRow = std::max(1, grid->PerCellCount());
    auto* row = dynamic_cast<UiCellGridGroup*>(grid->ActiveRow(index / perRow));
    const int column = index % perRow;
    // A row that is not active gives null, and the column is checked against the row's real cell
    // count before it is used as an index.
    if (!row || column >= row->GetCellGroupCount()) return nullptr;
    return row->SlotInstnaces[static_cast<size_t>(column)].Get();
}

void UiInventoryBase::ResetSelecetedSlot() {
    ClearSelection();
    for (InventorySlotData* slot : _inventorySlotDatas) slot->SetSelect(false);
    if (UiInventoryGridCellController* grid = _uiInventoryController.Get()) grid->ReloadData(true);
}

void UiInventoryBase::ClearData() {
    UiInventoryGridCellController* grid = _uiInventoryController.Get();
    if (!grid) return;
    // Only the grid is emptied: the slot data stay listed and taken from the pool, so
    // CreateInventorySlot can show them again without a rebuild.
    grid->ClearDataInstance();
    grid->ReloadData(false);
}
