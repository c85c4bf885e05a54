// The craft tab, the craft list and the earlier enhance screen.
#include "screens/craft/UiTownCraftWindows.h"

#include <string>

#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "player/extensions/ExtensionsText.h"
#include "player/inventory/InventorySlotData.h"
#include "screens/craft/CraftDock.h"
#include "screens/inventory/UiInventoryDock.h"
#include "screens/inventory/UiInventoryWindows.h"
#include "ui/framework/UiBaseMenuTab.h"
#include "ui/widgets/UiCostSlot.h"
#include "ui/widgets/UiItemStateSlot.h"
#include "ui/widgets/UiSlotSpawn.h"
#include "ui/widgets/WidgetTemplate.h"

// ---- UiTownCraftWindow ----

void UiTownCraftWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _craftButton = BindNode<engine::Button>("craftButton");
    _slotInstances = BindNode<UiItemSlot>("slotInstance");
    _labelSuccessPercent = BindNode<engine::Label>("labelSuccessPercent", true);
    engine::Ref<UiTownCraftWindow> self(this);
    if (engine::Button* button = _craftButton.Get())
        button->OnClick().AddListener([self] { if (self) self->OnClickCraft(); });
}

void UiTownCraftWindow::Open() {
    UiBaseWindow::Open();
    // A step left at CRAFT by an earlier opening falls back here, so a new visit starts with
    // choosing an item.
    _currentStep = CRAFT_STEP::SELECT;
}

// A null row is ignored and leaves both the icon and the step as they were. With a row, the step
// advances even if the slot node was not bound.
void UiTownCraftWindow::SetCraftItemData(const EquipmentTable::EquipmentData* tableData) {
    if (!tableData) return;
    if (UiItemSlot* slot = _slotInstances.Get()) slot->SetIconImage(tableData->atlas_name, tableData->icon_name);
    _currentStep = CRAFT_STEP::CRAFT;
}

// ---- UiTownCraftListSlot and UiTownCraftListWindow ----

void UiTownCraftListSlot::SetCratable(bool craftable) {
    // The craftable case writes an empty text instead of hiding the label, so a later call with
    // false needs no reactivation.
    if (engine::Label* label = _labelCraftable.Get())
        label->SetText(craftable ? "" : Extensions::ToColor(NOT_CRAFTABLE, "red"));
}

// The base call links the parts every item slot has; without it the row would have its mark but no
// bound icon.
void UiTownCraftListSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    UiItemSlot::ApplyTemplateSettings(p, ctx);
    WidgetTemplate::Link(*this, p, "labelCraftable", _labelCraftable, ctx);
}

void UiTownCraftListWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _uiBaseCategoryTab = BindNode<UiBaseMenuTab>("uiBaseCategoryTab", true);
    // Rows are spawned under this transform. If the node is absent the reference stays empty, and
    // AddCraftSlot then returns null.
    if (engine::SceneObject* list = BindObject("verticalLayout")) _verticalLayout = &list->GetTransform();
    engine::Ref<UiTownCraftListWindow> self(this);
    if (UiBaseMenuTab* tabs = _uiBaseCategoryTab.Get())
        tabs->EventOnClickTab.AddListener([self](int index) { if (self) self->OnClickTab(index); });
}

// Callers must check the result: it is null when the list has no layout node or when the row
// cannot be spawned.
UiTownCraftListSlot* UiTownCraftListWindow::AddCraftSlot() {
    engine::Transform* list = _verticalLayout.Get();
    if (!list) return nullptr;
    UiTownCraftListSlot* slot = UiUtil::SpawnUiSlot<UiTownCraftListSlot>(_slotName, *list);
    if (!slot) return nullptr;
    // Each new row goes to the front, so adding A, B and C lists them as C, B, A.
    slot->Owner().SetAsFirstSibling();
    slot->SetCratable(false);
    return slot;
}

// The click only goes back to the tab strip; the rows in the list are neither filtered nor
// rebuilt.
void UiTownCraftListWindow::OnClickTab(int index) {
    if (UiBaseMenuTab* tabs = _uiBaseCategoryTab.Get()) tabs->SetMenuTab(index);
}

// ---- UiTownEnhanceWindow ----

void UiTownEnhanceWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    // The positions follow SLOT_TYPE, 0 for SOURCE and 1 for TARGET, because SetSlotData uses the
    // enum value as the index. Reordering one without the other would swap the two pictures.
    _slotInstances[0] = BindNode<UiItemStateSlot>("slotSource");
    _slotInstances[1] = BindNode<UiItemStateSlot>("slotTarget");
    _labelEnhanceCost = BindNode<engine::Label>("labelEnhanceCost");
    _uiBridege = BindNode<UiDockPannel>("uiBridege");
    _costInstance = BindObject("costInstance");
    _sortHandler.SetSortType(static_cast<INVENTORY_SORT_FLAG>(188));
    engine::Ref<UiTownEnhanceWindow> self(this);
    if (auto* button = BindNode<engine::Button>("enhanceButton", true))
        button->OnClick().AddListener([self] { if (self) self->OnClickEnhnace(); });
}

void UiTownEnhanceWindow::Open() {
    UiBaseWindow::Open();
    // The step must be NONE before the grid can report picks, so that the first pick is taken as
    // the source.
    ResetState();
    engine::Ref<UiTownEnhanceWindow> self(this);
    // The grid receives the address of this window's sort handler, so the handler has to stay a
    // member that lives as long as the docked grid uses it. Picks come back through the callback,
    // which does nothing once the window is gone.
    _inventoryWindow = UiUtil::SetDockEquipmentInventory(this, _uiBridege.Get(), &_sortHandler,
                                                         [self](InventorySlotData* data) {
                                                             if (self) self->OnItemSeleceted(data);
                                                         });
}

void UiTownEnhanceWindow::Quit() {
    UiBaseWindow::Quit();
    UndockCraftInventory(_inventoryWindow, _uiBridege.Get());
}

// Clears this window's own state only. The selection marks in the docked grid are separate, and
// OnClickEnhnace clears them itself.
void UiTownEnhanceWindow::ResetState() {
    _currentRequiredCost.reset();
    _currentStep = ENHANCE_STEP::NONE;
    _currentSlotData.reset();
    _equipmentRecordData.clear();
    if (engine::SceneObject* cost = _costInstance.Get()) cost->SetActive(false);
    for (const auto& slot : _slotInstances)
        if (UiItemStateSlot* s = slot.Get()) {
            s->ResetSlotImage();
            s->SetEmptyState();
        }
}

void UiTownEnhanceWindow::OnItemSeleceted(InventorySlotData* data) {
    // The step alone decides the role of a pick: at NONE it becomes the source, at SELECETED it is
    // offered as the target.
    if (!data) return;
    if (_currentStep == ENHANCE_STEP::SELECETED) SetTargetItem(*data);
    else SetSourceItem(*data);
}

void UiTownEnhanceWindow::SetSourceItem(InventorySlotData& data) {
    _currentSlotData = std::pair(static_cast<int32_t>(data.SlotType), data.Idx);
    SetEquipCost(data);
    SetSlotData(SLOT_TYPE::SOURCE, data);
    _currentStep = ENHANCE_STEP::SELECETED;
}

// A target must be of the source's slot kind, and for equipment also of the same table id. With
// equipment 1001 as source, equipment 1002 is dropped without a message and another 1001 is
// accepted.
void UiTownEnhanceWindow::SetTargetItem(InventorySlotData& data) {
    if (!_currentSlotData || _currentSlotData->first != static_cast<int32_t>(data.SlotType)) return;
    if (data.SlotType == INVENTORY_SLOT_TYPE::EQUIPMENT && _currentSlotData->second != data.Idx) return;
    SetSlotData(SLOT_TYPE::TARGET, data);
}

void UiTownEnhanceWindow::SetSlotData(SLOT_TYPE type, InventorySlotData& data) {
    if (UiItemStateSlot* slot = _slotInstances[static_cast<size_t>(type)].Get()) {
        slot->SetSelecetedState();
        if (const auto* row = TableUtil::FindEquipmentTableData(data.Idx)) slot->SetIconImage(row->atlas_name, row->icon_name);
    }
    // The kind is tested before the cast, since only an equipment slot has the EquipmentDatas
    // list. Other kinds add no record and so do not count towards the two that OnClickEnhnace
    // needs.
    if (data.SlotType == INVENTORY_SLOT_TYPE::EQUIPMENT) {
        const auto& entries = static_cast<EquipmentInventorySlotData&>(data).EquipmentDatas;
        if (!entries.empty()) _equipmentRecordData.push_back(UserManager::Instance().GetEquipmentRecordData(entries.front()));
    }
    if (UiInventoryEquipmentWindow* grid = _inventoryWindow.Get()) {
        // The pick is added before the refresh so that the redraw can show it as selected.
        grid->AddSelectSlot(&data);
        grid->Refresh();
    }
}

void UiTownEnhanceWindow::SetEquipCost(const InventorySlotData& data) {
    // The price belongs to the level to be reached: an item at level 3 looks up its grade with
    // level 4.
    const auto* row = TableManager::Instance().EquipEnhanceCostTableData()->TryFindData(data.Grade, data.Level + 1);
    engine::Label* label = _labelEnhanceCost.Get();
    // A step the tables do not price shows no price.
    if (!row) {
        _currentRequiredCost.reset();
        if (engine::SceneObject* cost = _costInstance.Get()) cost->SetActive(false);
        return;
    }
    _currentRequiredCost = row->cost_list;
    if (engine::SceneObject* cost = _costInstance.Get()) cost->SetActive(true);
    std::string text;
    for (const Cost& cost : row->cost_list) {
        const std::string price = Extensions::ToPrice(cost.Amount);
        // Each cost is checked by itself, so only the amounts the player cannot pay turn red.
        text += UserManager::Instance().IsEnoughCost(cost) ? price : Extensions::ToColor(price, "red");
    }
    if (label) label->SetText(text);
}

void UiTownEnhanceWindow::OnClickEnhnace() {
    // Each equipment pick adds one record, so a source without a target gives 1 and the button
    // does nothing. The test has to come before ResetState, which empties the list.
    if (_equipmentRecordData.size() != 2) return;
    ResetState();
    if (UiInventoryEquipmentWindow* grid = _inventoryWindow.Get()) {
        grid->ResetSelecetedSlot();
        grid->Refresh();
    }
}
