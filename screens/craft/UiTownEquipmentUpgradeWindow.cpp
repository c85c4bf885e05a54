// The upgrade tab: the pick checks, the price, the request and the reply applied to the store.
#include "screens/craft/UiTownEquipmentUpgradeWindow.h"

#include <string>

#include "core/pool/InstancePoolManager.h"
#include "data/enums/ItemGradeType.h"
#include "data/tables/EquipmentTables.h"
#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "net/requests/NetItemRequests.h"
#include "online/EconomyNotices.h"
#include "player/UserManager.h"
#include "player/extensions/ExtensionsStat.h"
#include "player/inventory/InventorySlotData.h"
#include "player/quest/QuestUtil.h"
#include "screens/craft/CraftDock.h"
#include "screens/inventory/UiInventoryDock.h"
#include "screens/inventory/UiInventoryWindows.h"
#include "screens/lobby/UiUtilHeader.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiCostSlot.h"
#include "ui/widgets/UiItemStateSlot.h"
#include "ui/widgets/UiUtilReward.h"

namespace {

// Runs the blacksmith's upgrade of one piece: a tap in the docked grid is checked and held as the
// target, the button checks the price and sends the piece's serial code, and the reply changes the
// store. Nothing is charged or changed locally before an OK reply. The target pointer, the busy
// flag and the stored price are shared by these steps. ClearData returns the tab to its empty
// state on opening, on leaving, on a second tap and after a reply.
constexpr int32_t TOP_GRADE = 6;
// This is a lower bound, not an exact match: a piece at level 4 is refused, one at level 5 passes.
constexpr int32_t UPGRADE_LEVEL = 5;

// Returns null when the grade has no row. SetTargetItem then refuses the piece, while Upgrade goes
// on with no price to charge.
const EquipUpgradeCostTable::EquipUpgradeCostData* UpgradeCost(int32_t grade) {
    return TableManager::Instance().EquipUpgradeCostTableData()->TryFindData(grade);
}

} // namespace

void UiTownEquipmentUpgradeWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _targetSlotInstance = BindNode<UiItemStateSlot>("targetSlotInstance");
    _uiItemExpectSlot = BindNode<UiItemExpectSlot>("uiItemExpectSlot");
    _uiCostSlot = BindNode<UiCostSlot>("uiCostSlot");
    _buttonInstance = BindNode<engine::Button>("buttonInstance");
    _dockPannel = BindNode<UiDockPannel>("dockPannel");
    _textInstance = BindObject("textInstance");
    // The listener holds a Ref and tests it before the call, so a click that comes after the
    // window is gone does nothing.
    engine::Ref<UiTownEquipmentUpgradeWindow> self(this);
    if (engine::Button* button = _buttonInstance.Get())
        button->OnClick().AddListener([self] { if (self) self->OnClickUpgrade(); });
}

// The handler is filled before the grid is docked because the grid is given a pointer to it. The
// callback brings each tapped slot back to OnClickInventorySlot.
void UiTownEquipmentUpgradeWindow::Open() {
    UiBaseWindow::Open();
    _sortHandler.SetFilterOption(INVENTORY_FILTER_FLAG::ENHANCE_LEVEL_5);
    _sortHandler.SetGradeFilter(INVENTORY_GRADE_FILTER::GRADE_5 | INVENTORY_GRADE_FILTER::GRADE_6);
    _sortHandler.SetFilterMode(INVENTORY_FILTER_MODE::FILTERED);
    _sortHandler.SetSortType(static_cast<INVENTORY_SORT_FLAG>(188));
    UiUtil::OpenHeaderResource(this, RESOURCE_COIN_FLAG::RED_GOLD, "대장장이");
    engine::Ref<UiTownEquipmentUpgradeWindow> self(this);
    _inventoryWindow = UiUtil::SetDockEquipmentInventory(this, _dockPannel.Get(), &_sortHandler,
                                                         [self](InventorySlotData* data) {
                                                             if (self) self->OnClickInventorySlot(data);
                                                         });
    ClearData();
    // The request object is created on the first opening and kept for later ones, which is why
    // ClearData above has to allow for a null handler.
    if (!_netUpgradeHandler) _netUpgradeHandler = InstancePoolManager::Instance().AddInstance<NetUpgradeEquipment>();
    _netUpgradeHandler->Reuse();
}

void UiTownEquipmentUpgradeWindow::Quit() {
    UiBaseWindow::Quit();
    ClearData();
    UndockCraftInventory(_inventoryWindow, _dockPannel.Get());
}

// Empties the tab's own fields and widgets only. The selection in the grid is left as it is, so a
// caller that keeps the grid on screen must reset and refresh it as well.
void UiTownEquipmentUpgradeWindow::ClearData() {
    _targetBagData = nullptr;
    _isProcessUpgrade = false;
    // A request still in flight is left alone, since its reply is yet to be delivered through the
    // same object.
    if (_netUpgradeHandler && !_netUpgradeHandler->InFlight()) _netUpgradeHandler->Reuse();
    if (engine::Button* button = _buttonInstance.Get()) button->SetInteractable(false);
    if (UiCostSlot* cost = _uiCostSlot.Get()) cost->SetDisplay(false);
    if (engine::SceneObject* hint = _textInstance.Get()) hint->SetActive(true);
    if (UiItemExpectSlot* expect = _uiItemExpectSlot.Get()) expect->SetActiveDetail(false);
    if (UiItemStateSlot* slot = _targetSlotInstance.Get()) {
        slot->ResetSlotImage();
        slot->SetItemName("");
        slot->SetEmptyState();
    }
}

// The grade is tested before the level, so a grade 6 piece at level 3 gets the top-grade message
// and a grade 5 piece at level 3 gets the level message. Both messages can appear even while a
// request is running; what follows them cannot.
void UiTownEquipmentUpgradeWindow::OnClickInventorySlot(InventorySlotData* slotData) {
    if (!slotData) return;
    if (slotData->Grade == TOP_GRADE) {
        UiUtil::SetSimpleMessage(MAX_GRADE);
        return;
    }
    if (slotData->Level < UPGRADE_LEVEL) {
        UiUtil::SetSimpleMessage(LEVEL_5_ONLY);
        return;
    }
    // The target must stay the piece that was sent until the reply arrives, so picks and un-picks
    // are ignored in between.
    if (_isProcessUpgrade) return;
    if (slotData->IsSelected) {
        ClearData();
        if (UiInventoryEquipmentWindow* grid = _inventoryWindow.Get()) {
            grid->ResetSelecetedSlot();
            grid->Refresh();
        }
        return;
    }
    // One piece is held at a time: with a target set, tapping another does nothing until the first
    // is tapped again.
    if (slotData->SlotType == INVENTORY_SLOT_TYPE::EQUIPMENT && !_targetBagData) SetTargetItem(*slotData);
}

// Every check that can refuse the piece comes before the target is stored, so a refused pick
// leaves the tab empty and the button disabled.
void UiTownEquipmentUpgradeWindow::SetTargetItem(InventorySlotData& equipmentData) {
    // The cast relies on the caller having tested SlotType for EQUIPMENT.
    const auto& entries = static_cast<EquipmentInventorySlotData&>(equipmentData).EquipmentDatas;
    if (entries.empty()) return;
    const NetBagData* entry = entries.front();
    const EquipmentTable::EquipmentData* row = TableUtil::FindEquipmentTableData(entry->attr_idx);
    if (!row) {
        engine::Log::Error("upgrade: no equipment row " + std::to_string(entry->attr_idx));
        return;
    }
    const auto* cost = UpgradeCost(equipmentData.Grade);
    if (!cost) {
        UiUtil::SetSimpleMessage(NO_UPGRADE);
        return;
    }
    _targetBagData = entry;
    if (engine::Button* button = _buttonInstance.Get()) button->SetInteractable(true);
    if (UiCostSlot* slot = _uiCostSlot.Get()) {
        // Only the first cost is displayed, though Upgrade checks and later charges the whole
        // list. An empty list hides the price, and the piece can still be upgraded.
        slot->SetDisplay(!cost->cost_list.empty());
        if (!cost->cost_list.empty()) slot->SetCost(cost->cost_list.front(), false);
    }
    if (UiItemStateSlot* slot = _targetSlotInstance.Get()) {
        slot->SetSelecetedState();
        UiUtil::ApplyItemSlotIcon(*slot, *entry);
        slot->SetItemName(row->name_idx);
    }
    if (UiItemExpectSlot* expect = _uiItemExpectSlot.Get()) {
        expect->SetActiveDetail(true);
        expect->SetEquipText(row->equip_type);
        expect->SetExpectGrade(static_cast<ITEM_GRADE_TYPE>(equipmentData.Grade));
    }
    if (engine::SceneObject* hint = _textInstance.Get()) hint->SetActive(false);
    if (UiInventoryEquipmentWindow* grid = _inventoryWindow.Get()) {
        grid->AddSelectSlot(&equipmentData);
        grid->Refresh();
    }
}

void UiTownEquipmentUpgradeWindow::OnClickUpgrade() {
    if (!_isProcessUpgrade) Upgrade();
}

// Looks the price up again from the table row's grade and keeps it until the reply, where it is
// charged.
void UiTownEquipmentUpgradeWindow::Upgrade() {
    if (!_targetBagData || !_netUpgradeHandler) return;
    const EquipmentTable::EquipmentData* row = TableUtil::FindEquipmentTableData(_targetBagData->attr_idx);
    if (!row) {
        engine::Log::Error("upgrade: no equipment row " + std::to_string(_targetBagData->attr_idx));
        return;
    }
    // Dropping the price of an earlier attempt ensures that a grade without a cost row leads to no
    // charge.
    _currnetCost.reset();
    if (const auto* cost = UpgradeCost(row->grade)) {
        // A copy is kept, so the amount charged on the reply is the one checked here.
        _currnetCost = cost->cost_list;
        if (!UserManager::Instance().IsEnoughCost(&cost->cost_list)) {
            UiUtil::SetSimpleMessage(NOT_ENOUGH_COST);
            return;
        }
    }
    // The flag goes up before Send. Were it set afterwards, a reply delivered during the call
    // would clear it first and the tab would then stay locked.
    _isProcessUpgrade = true;
    _netUpgradeHandler->Reuse();
    engine::Ref<UiTownEquipmentUpgradeWindow> self(this);
    _netUpgradeHandler->Send(_targetBagData->serial_code, [self](NetUpgradeEquipment& reply) {
        if (self) self->OnReceiveUpgradeEquipment(reply);
    });
}

// Both outcomes end the same way, with the flag down, the tab empty and the grid refreshed; only
// an OK result touches the store, the popup and the quest.
void UiTownEquipmentUpgradeWindow::OnReceiveUpgradeEquipment(NetUpgradeEquipment& reply) {
    UiInventoryEquipmentWindow* grid = _inventoryWindow.Get();
    // The selection points at the piece the reply deletes: it goes before the store changes.
    if (grid) grid->ResetSelecetedSlot();
    if (IsOk(reply.resultCode)) {
        UserManager& store = UserManager::Instance();
        store.UpdatedObjects(reply.updatedObjects);
        store.DeleateObjects(reply.deletedObjects);
        store.InsertedObjects(reply.insertedObjects);
        const std::vector<Reward> rewards = Extensions::ToRewardArrayList(reply.insertedObjects);
        // The price is empty when Upgrade found no cost row, and then nothing is taken.
        if (_currnetCost) store.ConsumeCosts(*_currnetCost);
        _currnetCost.reset();
        // The server's values last: gold is what it says, whatever the local charge took.
        store.UpdatePlayerProperties(reply.updatedPlayerProperties);
        EconomyNotices::Get().ShowRewardPopup(rewards, true);
        // Progress counts by one for each OK reply; a failed request adds none.
        QuestUtil::AddQuestProgress(QUEST_TYPE::EQUIP_UPGRADE_TRY, 1, 0);
    }
    _isProcessUpgrade = false;
    // The target may be a piece just deleted from the store, so its pointer is dropped before the
    // grid is refreshed.
    ClearData();
    if (grid) grid->Refresh();
}
