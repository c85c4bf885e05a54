// The blacksmith's window and its enhance tab: picks from the docked grid, the cost of the next level, and the
// enhance resolved by the destiny table and reported as a record.
#include "screens/craft/UiTownEquipmentWindow.h"

#include <string>

#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "player/inventory/InventorySlotData.h"
#include "player/quest/QuestUtil.h"
#include "player/record/RecordUtil.h"
#include "screens/craft/CraftDock.h"
#include "screens/craft/UiTownCraftWindows.h"
#include "screens/craft/UiTownEquipmentUpgradeWindow.h"
#include "screens/inventory/UiInventoryDock.h"
#include "screens/inventory/UiInventoryWindows.h"
#include "screens/lobby/UiLobbyHeaderInfo.h"
#include "screens/lobby/UiUtilHeader.h"
#include "screens/town/TownHostTabs.h"
#include "ui/framework/UiBaseMenuTab.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiCostSlot.h"
#include "ui/widgets/UiItemStateSlot.h"
#include "world/math/GameRandomManager.h"

namespace {

// Resolves equipment enhancement on the client and hosts the craft, enhance and upgrade tabs. In
// the enhance tab the first pick becomes the target and narrows the grid to its kind, and the next
// becomes the material. Enhance then compares a roll with the table's ratio, consumes the price
// and the material, and writes a record. The held target and source pointers, the step and the
// sort handler's id filter must change together, which ResetState does. The host keeps one current
// child window and switches it by tab.
constexpr auto ENHANCE_LEVEL_FILTER = static_cast<INVENTORY_FILTER_FLAG>(0xF800);

const EquipmentTable::EquipmentData* EquipmentRow(int32_t id) { return TableUtil::FindEquipmentTableData(id); }

// The level is the one being reached, not the one held: a piece at level 3 is priced by the row
// for level 4. No row means the step costs nothing.
const EquipEnhanceCostTable::EquipEnhanceCostData* CostRow(int32_t grade, int32_t level) {
    return TableManager::Instance().EquipEnhanceCostTableData()->TryFindData(grade, level);
}

// Keyed like CostRow by the level being reached, but a missing row here blocks the step:
// SetEquipCost disables the button and Enhance stops.
const EquipEnhanceRatioTable::EquipEnhanceRatioData* RatioRow(int32_t grade, int32_t level) {
    return TableManager::Instance().EquipEnhanceRatioTableData()->TryFindData(grade, level);
}

/// The first entry of an equipment slot, or null.
const NetBagData* FirstEntry(const InventorySlotData& data) {
    // The type test must precede the cast, since only equipment slots carry EquipmentDatas.
    if (data.SlotType != INVENTORY_SLOT_TYPE::EQUIPMENT) return nullptr;
    const auto& entries = static_cast<const EquipmentInventorySlotData&>(data).EquipmentDatas;
    return entries.empty() ? nullptr : entries.front();
}

} // namespace

// ---- UiTownEquipmentEnhanceWindow ----

void UiTownEquipmentEnhanceWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _slotInstances[0] = BindNode<UiItemStateSlot>("slotTarget");
    _slotInstances[1] = BindNode<UiItemStateSlot>("slotSource");
    _uiBridege = BindNode<UiDockPannel>("uiBridege");
    _enhanceButton = BindNode<engine::Button>("enhanceButton");
    _costSlot = BindNode<UiCostSlot>("costSlot");
    _labelEnhanceCost = BindNode<engine::Label>("labelEnhanceCost", true);
    _textInstance = BindObject("textInstance");
    // The three listeners below share this Ref and test it, so clicking the button or either slot
    // after the window is gone has no effect.
    engine::Ref<UiTownEquipmentEnhanceWindow> self(this);
    if (engine::Button* button = _enhanceButton.Get())
        button->OnClick().AddListener([self] { if (self) self->OnClickEnhnace(); });
    if (UiItemStateSlot* target = Slot(SLOT_TYPE::TARGET))
        target->AddClickEvent([self] { if (self) self->OnRemoveTargetData(); });
    if (UiItemStateSlot* source = Slot(SLOT_TYPE::SOURCE))
        source->AddClickEvent([self] { if (self) self->OnRemoveSourceSlotData(); });
}

// The reset comes first because Quit leaves the picks and the id filter in place. The handler gets
// its sort and filters before the grid is docked with a pointer to it.
void UiTownEquipmentEnhanceWindow::Open() {
    UiBaseWindow::Open();
    ResetState();
    UiUtil::OpenHeaderResource(this, RESOURCE_COIN_FLAG::RED_GOLD, TITLE);
    _sortHandler.SetSortType(static_cast<INVENTORY_SORT_FLAG>(188));
    _sortHandler.SetFilterOption(ENHANCE_LEVEL_FILTER);
    _sortHandler.SetFilterMode(INVENTORY_FILTER_MODE::FILTERED);
    engine::Ref<UiTownEquipmentEnhanceWindow> self(this);
    _inventoryWindow = UiUtil::SetDockEquipmentInventory(this, _uiBridege.Get(), &_sortHandler,
                                                         [self](InventorySlotData* data) {
                                                             if (self) self->OnItemSeleceted(data);
                                                         });
}

// Only the grid is undocked here; the target, the source and the step last until ResetState runs
// on the next opening.
void UiTownEquipmentEnhanceWindow::Quit() {
    UiBaseWindow::Quit();
    UndockCraftInventory(_inventoryWindow, _uiBridege.Get());
}

// The hint is visible only while no target is chosen, so the step must be changed through here
// rather than by assigning the field.
void UiTownEquipmentEnhanceWindow::SetStep(ENHANCE_STEP step) {
    _currentStep = step;
    if (engine::SceneObject* hint = _textInstance.Get()) hint->SetActive(step == ENHANCE_STEP::NONE);
}

void UiTownEquipmentEnhanceWindow::RefreshGrid() { RefreshCraftInventory(_inventoryWindow); }

// Clears the tab's picks, widgets and id filter but not the selection in the grid; callers that
// keep the grid docked drop that with ResetSelecetedSlot.
void UiTownEquipmentEnhanceWindow::ResetState() {
    _currentRequiredCost.reset();
    SetStep(ENHANCE_STEP::NONE);
    _targetData = nullptr;
    _sourceData = nullptr;
    if (engine::Button* button = _enhanceButton.Get()) button->SetInteractable(false);
    if (UiCostSlot* cost = _costSlot.Get()) cost->SetDisplay(false);
    // The id filter and its option are removed before the refresh, otherwise the grid would be
    // refreshed while still limited to the old target's kind.
    _sortHandler.ClaerFilterId();
    _sortHandler.RemoveFiilterOption(INVENTORY_FILTER_FLAG::IDX);
    RefreshGrid();
    for (const auto& slot : _slotInstances)
        if (UiItemStateSlot* s = slot.Get()) {
            s->ResetSlotImage();
            s->SetEnhanceCount(0);
            s->SetItemName("");
            s->SetEmptyState();
        }
}

// Routes a tap: a piece at the maximum level is refused for either role, a selected piece is put
// back, and any other becomes the target or the material according to the step.
void UiTownEquipmentEnhanceWindow::OnItemSeleceted(InventorySlotData* data) {
    if (!data) return;
    if (data->Level >= MAX_LEVEL) {
        UiUtil::SetSimpleMessage(PICK_MAX_LEVEL);
        return;
    }
    if (data->IsSelected) {
        const NetBagData* entry = FirstEntry(*data);
        UiInventoryEquipmentWindow* grid = _inventoryWindow.Get();
        // The comparison is by address, not by serial code. It relies on the grid's entries being
        // the same objects that the store returned to SetSlotData.
        if (entry && entry == _targetData) {
            // Taking the target back drops the material too, because a material is only valid
            // against its target.
            ResetState();
            if (grid) grid->ResetSelecetedSlot();
        } else if (entry && entry == _sourceData) {
            // Taking back the material keeps the target, the step and the id filter, so another
            // material can be picked at once.
            _sourceData = nullptr;
            if (UiItemStateSlot* s = Slot(SLOT_TYPE::SOURCE)) {
                s->ResetSlotImage();
                s->SetEmptyState();
            }
            if (grid) grid->RemoveSelectSlot(entry);
        }
        RefreshGrid();
        return;
    }
    if (_currentStep != ENHANCE_STEP::SELECETED) {
        SetTargetItem(*data);
        return;
    }
    // A worn piece may be a target but not a material. Slots that do not implement IEquipableSlot
    // give null from the cast and pass this test.
    if (const auto* equipable = dynamic_cast<const IEquipableSlot*>(data); equipable && equipable->IsEquipSlot()) {
        UiUtil::SetSimpleMessage(EQUIPPED_MATERIAL);
        return;
    }
    SetSourceItem(*data);
}

void UiTownEquipmentEnhanceWindow::SetTargetItem(InventorySlotData& data) {
    SetSlotData(SLOT_TYPE::TARGET, data);
    // SetSlotData returns nothing and can give up on a missing row or entry, so the pointer tells
    // whether the target was taken. The step moves on only if it was.
    if (!_targetData) return;
    SetStep(ENHANCE_STEP::SELECETED);
    SetEquipCost(*_targetData);
}

// Accepts a material of the target's own kind. One of a higher level would be lost for a lower
// piece, so the player is asked first and the pick is finished in the callback.
void UiTownEquipmentEnhanceWindow::SetSourceItem(InventorySlotData& data) {
    if (_targetData && _sourceData) return;
    // Kinds are compared by table id: with a target of id 10, a piece of id 11 is refused even if
    // its grade and level are equal.
    if (!_targetData || (data.SlotType == INVENTORY_SLOT_TYPE::EQUIPMENT && data.Idx != _targetData->attr_idx)) {
        UiUtil::SetSimpleMessage(SAME_ONLY);
        return;
    }
    // With a target at level 3, a material at level 3 or below is taken at once, and one at level
    // 4 brings up the question.
    if (_targetData->level >= data.Level) {
        SetSlotData(SLOT_TYPE::SOURCE, data);
        return;
    }
    // The slot data goes back to the pool with the next rebuild: the answer finds its entry again.
    const NetBagData* entry = FirstEntry(data);
    if (!entry) return;
    // The serial code is the only thing about the piece that is carried into the callback, so no
    // slot or entry pointer has to outlive the question.
    const int64_t serial = entry->serial_code;
    engine::Ref<UiTownEquipmentEnhanceWindow> self(this);
    UiUtil::SetMessage(HIGHER_MATERIAL, WARNING_TITLE,
                       [self, serial](bool ok) {
                           // The tab may have changed while the question was open, so the answer
                           // counts only if a target is still held and no material has been set.
                           if (!ok || !self || !self->_targetData || self->_sourceData) return;
                           UiInventoryEquipmentWindow* grid = self->_inventoryWindow.Get();
                           const NetBagData* held = UserManager::Instance().FindEquipmentData(serial);
                           InventorySlotData* slot = grid && held ? grid->FindInventorySlot(*held) : nullptr;
                           // A slot that is already selected is skipped, so a piece that has
                           // meanwhile become the target cannot also become its own material.
                           if (slot && !slot->IsSelected) self->SetSlotData(SLOT_TYPE::SOURCE, *slot);
                       },
                       MessageWindowType::TwoButton);
}

// Fills one of the two slots and takes hold of the piece. A missing row or entry is logged and
// returns before anything is changed.
void UiTownEquipmentEnhanceWindow::SetSlotData(SLOT_TYPE type, InventorySlotData& data) {
    const EquipmentTable::EquipmentData* row = EquipmentRow(data.Idx);
    const NetBagData* entry = FirstEntry(data);
    if (!row || !entry) {
        engine::Log::Error("enhance: no equipment row or entry for " + std::to_string(data.Idx));
        return;
    }
    if (UiItemStateSlot* slot = Slot(type)) {
        slot->SetSelecetedState();
        slot->SetIconImage(row->atlas_name, row->icon_name);
        slot->SetItemName(row->name_idx);
        slot->SetGradeText(row->grade);
        slot->SetEnhanceCount(data.Level);
    }
    // The store's own object is held, not a copy, because Enhance writes the new level straight
    // into it.
    NetBagData* held = UserManager::Instance().FindEquipmentData(entry->serial_code);
    if (type == SLOT_TYPE::SOURCE) {
        _sourceData = held;
    } else {
        _targetData = held;
        // From now on the grid is filtered to the target's id, which makes the remaining pieces
        // candidates for the material. A material adds no filter of its own.
        _sortHandler.AddFilterId(entry->attr_idx);
        _sortHandler.AddFilterOption(INVENTORY_FILTER_FLAG::IDX);
    }
    if (UiInventoryEquipmentWindow* grid = _inventoryWindow.Get()) {
        grid->AddSelectSlot(&data);
        grid->Refresh();
    }
}

// Works out the step from the current level to the next: a target at level 2 is looked up at level
// 3 in both tables. The button depends on the ratio row alone, not on the price or the player's
// funds.
void UiTownEquipmentEnhanceWindow::SetEquipCost(const NetBagData& data) {
    const EquipmentTable::EquipmentData* row = EquipmentRow(data.attr_idx);
    const auto* cost = row ? CostRow(row->grade, data.level + 1) : nullptr;
    const bool canEnhance = row && RatioRow(row->grade, data.level + 1);
    if (engine::Label* label = _labelEnhanceCost.Get()) label->SetText("");
    // A step the tables do not price shows no price; it can be taken only when its odds are known.
    _currentRequiredCost = cost ? std::optional(cost->cost_list) : std::nullopt;
    if (UiCostSlot* slot = _costSlot.Get()) {
        if (cost && !cost->cost_list.empty()) {
            slot->SetDisplay(true);
            // Only the first cost is displayed; Enhance checks and charges the entire list.
            slot->SetCost(cost->cost_list.front(), false);
        } else {
            slot->SetDisplay(false);
        }
    }
    if (engine::Button* button = _enhanceButton.Get()) button->SetInteractable(canEnhance);
}

// Runs in a fixed order: checks, snapshots, table rows and roll, then the charge, the level, the
// removal of the material, the record and the quest. Each early return comes before the charge, so
// a refused attempt leaves both pieces and the funds as they were.
void UiTownEquipmentEnhanceWindow::Enhance() {
    if (!_targetData || !_sourceData) {
        UiUtil::SetSimpleMessage(EMPTY_MATERIAL);
        return;
    }
    if (_targetData->level == MAX_LEVEL) {
        UiUtil::SetSimpleMessage(ENHANCE_MAX_LEVEL);
        return;
    }
    UserManager& store = UserManager::Instance();
    // Both records are taken by value now, because the target's level may rise and the material is
    // removed before the record is written.
    const EquipmentRecordData targetRecord = store.GetEquipmentRecordData(_targetData);
    const EquipmentRecordData sourceRecord = store.GetEquipmentRecordData(_sourceData);
    const int32_t next = _targetData->level + 1;
    // Every row and the roll are read before anything changes, so a gap in the tables costs the player nothing.
    const EquipmentTable::EquipmentData* row = EquipmentRow(_targetData->attr_idx);
    const auto* ratio = row ? RatioRow(row->grade, next) : nullptr;
    if (!ratio) {
        engine::Log::Error("enhance: no success ratio for equipment " + std::to_string(_targetData->attr_idx) +
                           " at level " + std::to_string(next));
        return;
    }
    int32_t roll = 0;
    if (!engine::Log::Guarded([&] { roll = GameRandomManager::Instance().GetDestinyRandom(0); },
                              [](std::string_view what) {
                                  engine::Log::Error("enhance: no destiny value: " + std::string(what));
                              }))
        return;
    // Without a cost row the step goes ahead free of charge. Funds are the last thing tested,
    // directly before they are taken.
    if (const auto* cost = CostRow(row->grade, next)) {
        if (!store.IsEnoughCost(&cost->cost_list)) {
            UiUtil::SetSimpleMessage(NOT_ENOUGH_COST);
            return;
        }
        store.ConsumeCosts(cost->cost_list);
        _currentRequiredCost.reset();
        if (UiLobbyHeaderInfo* header = UiUtil::LobbyHeaderInfo()) header->Refresh();
    }
    // MAX stands for a piece found in no equip slot. The result decides whether stats are
    // reapplied and is also passed on to the record.
    const EQUIP_SLOT_TYPE slot = store.FindEquipSlot(*_targetData);
    const bool worn = slot != EQUIP_SLOT_TYPE::MAX;
    // The comparison is strict: with a ratio of 30, a roll of 29 succeeds and a roll of 30 fails.
    if (roll < ratio->success_ratio) {
        _targetData->level = next;
        UiUtil::SetSimpleMessage(SUCCESS);
        // The level was written just above, so a worn piece has its stats applied again from the
        // new value; an unworn one has none to update.
        if (worn) store.ApplyEquipmentStat(*_targetData);
    } else {
        UiUtil::SetSimpleMessage(FAILURE);
    }
    // The material is used up on success and failure alike. The member and the grid's selection
    // let go of it before the store removes it, so neither is left pointing at a removed piece
    // when the grid refreshes.
    const NetBagData* material = _sourceData;
    _sourceData = nullptr;
    if (UiInventoryEquipmentWindow* grid = _inventoryWindow.Get()) grid->RemoveSelectSlot(material);
    store.RemoveEquipment(*material);
    // The record takes the save count right after the roll's: the server rolls at the count before the record,
    // so the repeat quest's own record must come after it, not between.
    RecordUtil::SetEnhanceEquipmentRecord(targetRecord, sourceRecord, worn);
    QuestUtil::UpdateRepeatQuest(REPEAT_QUEST_TYPE::EQUIPMENT_ENHACNE, 1);
    RefreshGrid();
    RefreshTargetSlot();
}

// Prepares the tab for another attempt: below the maximum level the target stays and only the
// material slot is emptied, while a target that has just reached the maximum clears the whole tab.
void UiTownEquipmentEnhanceWindow::RefreshTargetSlot() {
    if (!_targetData || _targetData->level > MAX_LEVEL - 1) {
        ResetState();
        if (UiInventoryEquipmentWindow* grid = _inventoryWindow.Get()) grid->ResetSelecetedSlot();
        return;
    }
    if (UiItemStateSlot* source = Slot(SLOT_TYPE::SOURCE)) {
        source->ResetSlotImage();
        source->SetEnhanceCount(0);
        source->SetEmptyState();
    }
    if (UiItemStateSlot* target = Slot(SLOT_TYPE::TARGET)) target->SetEnhanceCount(_targetData->level);
    // Prices the following step: a target that rose from 3 to 4 now shows the cost for 5, and
    // after a failure the cost for 4 is shown again.
    SetEquipCost(*_targetData);
}

// ResetState refreshes the grid before the selection is dropped, so a second refresh follows to
// bring the grid up to date with the empty selection.
void UiTownEquipmentEnhanceWindow::OnRemoveTargetData() {
    if (!_targetData) return;
    ResetState();
    if (UiInventoryEquipmentWindow* grid = _inventoryWindow.Get()) grid->ResetSelecetedSlot();
    RefreshGrid();
}

void UiTownEquipmentEnhanceWindow::OnRemoveSourceSlotData() {
    if (!_sourceData) return;
    // The selection is removed while the pointer is still set, since the pointer identifies the
    // entry; the member is cleared last.
    if (UiInventoryEquipmentWindow* grid = _inventoryWindow.Get()) grid->RemoveSelectSlot(_sourceData);
    RefreshGrid();
    if (UiItemStateSlot* source = Slot(SLOT_TYPE::SOURCE)) {
        source->ResetSlotImage();
        source->SetEnhanceCount(0);
        source->SetEmptyState();
    }
    _sourceData = nullptr;
}

// ---- UiTownEquipmentWindow ----

void UiTownEquipmentWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    _tabCharacterMenu = BindNode<UiBaseMenuTab>("tabCharacterMenu");
    _uiTownCraftWindow = BindNode<UiTownCraftWindow>("uiTownCraftWindow");
    _uiTownEnhanceWindow = BindNode<UiTownEquipmentEnhanceWindow>("uiTownEnhanceWindow");
    _uiTownEquipmentUpgradeWindow = BindNode<UiTownEquipmentUpgradeWindow>("uiTownEquipmentUpgradeWindow");
    engine::Ref<UiTownEquipmentWindow> self(this);
    if (UiBaseMenuTab* tabs = _tabCharacterMenu.Get())
        tabs->EventOnClickTab.AddListener([self](int index) { if (self) self->OnClickTabButton(index); });
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

// The host puts up its own header without resources before a tab is chosen, and each opening
// starts on the enhance tab, whichever was last used.
void UiTownEquipmentWindow::Open() {
    UiPopupWindow::Open();
    UiUtil::OpenHeaderResource(this, RESOURCE_COIN_FLAG::NONE, UiTownEquipmentEnhanceWindow::TITLE);
    SetGroupWindowTab(TAB_TYPE::ENHANCE);
}

void UiTownEquipmentWindow::SetGroupWindowTab(TAB_TYPE tab) {
    UiBaseWindow* next = nullptr;
    switch (tab) {
    case TAB_TYPE::CRAFT: next = _uiTownCraftWindow.Get(); break;
    case TAB_TYPE::ENHANCE: next = _uiTownEnhanceWindow.Get(); break;
    case TAB_TYPE::Upgrade: next = _uiTownEquipmentUpgradeWindow.Get(); break;
    // An index outside the three tabs, such as one cast from a tab button, returns here and leaves
    // both the current window and the tab type unchanged.
    default: return;
    }
    SwitchHostChild(_currentWindow, next, _tabCharacterMenu.Get(), static_cast<int>(tab));
    _currentTabType = tab;
}

// The current tab is quit along with the host, so an open child does not outlive the window that
// contains it.
void UiTownEquipmentWindow::Quit() {
    UiPopupWindow::Quit();
    QuitHostChild(_currentWindow);
}
