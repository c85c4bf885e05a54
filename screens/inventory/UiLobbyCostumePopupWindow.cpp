// The costume popup: filling it, wearing and taking off, locking, and the parent's refresh on close.
#include "screens/inventory/UiLobbyCostumePopupWindow.h"

#include <string>

#include "core/atlas/AtlasManager.h"
#include "data/extensions/Extensions.h"
#include "core/pools/GameObjectPoolManager.h"
#include "data/tables/CollectionTables.h"
#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "player/collection/CollectionUtil.h"
#include "player/extensions/ExtensionsText.h"
#include "player/record/RecordUtil.h"
#include "records/NetBagData.h"
#include "screens/inventory/UiInventory.h"
#include "screens/inventory/UiInventoryPopupWindow.h"
#include "ui/widgets/UiCollectionWidgets.h"
#include "ui/widgets/UiSlotSpawn.h"
#include "ui/widgets/UiUtilReward.h"

// Shows one costume and lets the player wear it, take it off or lock it. A fill from a bag entry
// stores the entry and then runs the table fill, which first returns the pooled stat lines and
// collection panels of the previous costume. The stored entry drives the buttons: without one, the
// equip, unequip, lock and unlock buttons are all hidden. Wearing and taking off change the
// player's data, report it and then call Quit, so the parent refreshes with the change already
// made.
void UiLobbyCostumePopupWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    _textName = BindNode<engine::Label>("_textName");
    _textGrade = BindNode<engine::Label>("_textGrade");
    _textType = BindNode<engine::Label>("_textType");
    _imageIcon = BindNode<engine::Image>("_imageIcon");
    _imageGrade = BindNode<engine::Image>("_imageGrade");
    if (engine::SceneObject* layout = BindObject("_abilityLayout")) _abilityLayout = &layout->GetTransform();
    if (engine::SceneObject* layout = BindObject("_collectionLayout")) _collectionLayout = &layout->GetTransform();
    _buttonEquip = BindNode<engine::Button>("_buttonEquip");
    _buttonUnequip = BindNode<engine::Button>("_buttonUnequip");
    _buttonLock = BindNode<engine::Button>("_buttonLock");
    _buttonUnlock = BindNode<engine::Button>("_buttonUnlock");
    // The listeners hold a Ref and test it before the call, so a click that arrives once the popup
    // is gone does nothing.
    engine::Ref<UiLobbyCostumePopupWindow> self(this);
    const auto bind = [&](engine::Button* button, void (UiLobbyCostumePopupWindow::*handler)()) {
        if (button) button->OnClick().AddListener([self, handler] { if (self) (self.Get()->*handler)(); });
    };
    bind(_buttonEquip.Get(), &UiLobbyCostumePopupWindow::OnClickEquip);
    bind(_buttonUnequip.Get(), &UiLobbyCostumePopupWindow::OnClickUnequip);
    bind(_buttonLock.Get(), &UiLobbyCostumePopupWindow::OnClickLock);
    bind(_buttonUnlock.Get(), &UiLobbyCostumePopupWindow::OnCickUnlock);
    bind(BindNode<engine::Button>("buttonClose", true), &UiLobbyCostumePopupWindow::OnClickX);
}

void UiLobbyCostumePopupWindow::DespawnLines() {
    GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
    // A label that no longer exists is skipped; the others go back to the pool by their transform.
    // The list is cleared afterwards so a second call returns nothing twice.
    for (auto& line : _textAbilities)
        if (engine::Label* label = line.Get()) pools.DespawnUiPrefab(&label->Owner().GetTransform());
    _textAbilities.clear();
    // The pool's clear hook gives each panel's own slots back first.
    UiUtil::DespawnUiSlots(_collectionSlots);
}

void UiLobbyCostumePopupWindow::SetCostumeTableData(const CostumeTable::CostumeData& row) {
    // Comes first because the loops below only append; without it a refill would add the new lines
    // under the old ones.
    DespawnLines();
    if (engine::Image* grade = _imageGrade.Get()) {
        const auto sprite = UiUtil::GetEquipmentGradeSlot(row.grade);
        grade->SetSprite(sprite ? sprite->ImageName() : std::string());
    }
    if (engine::Image* icon = _imageIcon.Get()) {
        const auto sprite = AtlasManager::Instance().GetSprite(row.atlas_name, row.icon_name);
        icon->SetSprite(sprite ? sprite->ImageName() : std::string());
    }
    if (engine::Label* name = _textName.Get()) name->SetText(row.name_idx);
    if (engine::Label* grade = _textGrade.Get()) grade->SetText(Extensions::ToGradeText(static_cast<ITEM_GRADE_TYPE>(row.grade)));
    if (engine::Label* type = _textType.Get()) type->SetText(Extensions::ToEquipTypeText(row.equip_type));
    for (const Stat& stat : row.stat_list) {
        // Without a layout, a spawned line or a Label on it, the stat is skipped and the remaining
        // ones are still shown.
        engine::Transform* line =
            _abilityLayout ? GameObjectPoolManager::Instance().SpawnUiPrefab("text_ability", _abilityLayout.Get()) : nullptr;
        auto* label = line ? line->Owner().GetComponent<engine::Label>() : nullptr;
        if (!label) continue;
        label->SetText(engine::Format("{0} +{1}", Extensions::ToText(stat.StatType), Extensions::ToText(stat.StatType, stat.Amount)));
        _textAbilities.emplace_back(label);
    }
    AddCostumeCollectionSlot(row.idx);
    // Starts as not worn, which suits a table-only view; SetEquipment sets the real state after
    // this method returns.
    SetEquipState(false);
    RefreshLockState();
}

// Builds one panel for each group the costume belongs to. The group row gives the member costumes
// and the title, and the set rows of the same group give the bonuses with the number of costumes
// each one needs.
void UiLobbyCostumePopupWindow::AddCostumeCollectionSlot(int32_t costumeId) {
    const std::vector<int>* groups = CollectionUtil::GetCostumeGroupIds(costumeId);
    engine::Transform* layout = _collectionLayout.Get();
    if (!groups || !layout) return;
    const TableManager& tables = TableManager::Instance();
    const UserManager& user = UserManager::Instance();
    for (const int groupId : *groups) {
        const auto* group = tables.CollectionGroupTableData()->TryFindData(groupId);
        std::vector<const CollectionSetTable_CollectionSetData*> sets;
        for (const auto& set : tables.CollectionSetTableData()->Infos)
            if (set.group == groupId) sets.push_back(&set);
        // A group without a row or without any set bonus gets no panel, and the loop goes on with
        // the next group.
        if (!group || sets.empty()) continue;
        auto* slot = UiUtil::SpawnUiSlot<UiCollectionCostumeSingleSlot>(std::string(UiCollectionCostumeSingleSlot::TEMPLATE_NAME), *layout);
        if (!slot) return;
        int32_t owned = 0;
        // The members are counted before the bonuses are added, because each bonus is marked
        // reached by comparing that count. With 3 owned, a bonus for 2 is reached and a bonus for
        // 4 is not.
        for (const int32_t id : group->set_list) {
            const bool isOwn = user.FindCollectionData(id) != nullptr;
            if (isOwn) ++owned;
            slot->AddCostumeItem(id, isOwn);
        }
        for (const auto* set : sets) slot->AddStatSlot(set->set_count, set->stat_list, owned >= set->set_count);
        slot->SetCollectionTitile(group->title, static_cast<int32_t>(group->set_list.size()), owned);
        // The slot has just received its items and stat rows, so its layout is rebuilt now that
        // its content is complete.
        if (auto* rect = slot->Owner().GetComponent<engine::RectTransform>()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
        _collectionSlots.emplace_back(slot);
    }
}

void UiLobbyCostumePopupWindow::SetEquipment(NetBagData* equipmentnData, bool isEquiped) {
    // A null entry or an unknown costume id returns before anything changes, so the popup keeps
    // what it showed.
    const auto* row = equipmentnData ? TableUtil::FindCostumeTableData(equipmentnData->attr_idx) : nullptr;
    if (!row) return;
    // Stored before the fill, because the lock buttons refreshed in there read this entry.
    _currentEquipmentData = equipmentnData;
    SetCostumeTableData(*row);
    SetEquipState(isEquiped);
}

void UiLobbyCostumePopupWindow::SetEquipState(bool isEquiped) {
    if (engine::Button* b = _buttonEquip.Get()) b->Owner().SetActive(_currentEquipmentData && !isEquiped);
    if (engine::Button* b = _buttonUnequip.Get()) b->Owner().SetActive(_currentEquipmentData && isEquiped);
}

void UiLobbyCostumePopupWindow::RefreshLockState() {
    // Only the value 1 counts as locked. The two buttons are opposites, so at most one of them is
    // visible.
    const bool locked = _currentEquipmentData && _currentEquipmentData->locked == 1;
    if (engine::Button* b = _buttonLock.Get()) b->Owner().SetActive(_currentEquipmentData && !locked);
    if (engine::Button* b = _buttonUnlock.Get()) b->Owner().SetActive(_currentEquipmentData && locked);
}

void UiLobbyCostumePopupWindow::OnClickEquip() {
    NetBagData* entry = _currentEquipmentData;
    const auto* row = entry ? TableUtil::FindCostumeTableData(entry->attr_idx) : nullptr;
    if (!row) return;
    const EQUIP_SLOT_TYPE slot = Extensions::ToEQUIP_SLOT_TYPE(row->equip_type);
    // Only the look slots take a costume.
    if (!Extensions::IsCostumeSlot(slot)) return;
    UserManager& user = UserManager::Instance();
    // Gear passes its mastery level as the last argument; a costume passes 0. The record is built
    // after this call so that it is taken from the entry as worn.
    user.SetEquip(*entry, slot, 0);
    RecordUtil::SetEquipEquipmentRecord(user.GetEquipmentRecordData(entry), slot);
    Quit();
}

void UiLobbyCostumePopupWindow::OnClickUnequip() {
    NetBagData* entry = _currentEquipmentData;
    const auto* row = entry ? TableUtil::FindCostumeTableData(entry->attr_idx) : nullptr;
    if (!row) return;
    // The slot follows from the equip type alone, unlike gear, where a ring may sit in either of
    // two slots and has to be looked up.
    const EQUIP_SLOT_TYPE slot = Extensions::ToEQUIP_SLOT_TYPE(row->equip_type);
    if (!Extensions::IsCostumeSlot(slot)) return;
    UserManager::Instance().SetUnequip(slot);
    RecordUtil::SetUnequipEquipmentRecord(slot);
    Quit();
}

void UiLobbyCostumePopupWindow::SetLock(bool lock) {
    // The buttons are redrawn only when SetBagEntryLock reports success; otherwise they keep
    // showing the old state.
    if (_currentEquipmentData && SetBagEntryLock(*_currentEquipmentData, lock)) RefreshLockState();
}

void UiLobbyCostumePopupWindow::OnClickLock() { SetLock(true); }
void UiLobbyCostumePopupWindow::OnCickUnlock() { SetLock(false); }

void UiLobbyCostumePopupWindow::Quit() {
    UiPopupWindow::Quit();
    // Only the character pages and the bag popup show what a change here alters.
    UiBaseWindow* parent = _parentWindow.Get();
    if (parent && (dynamic_cast<IInventoryEquipSlotHost*>(parent) || dynamic_cast<UiInventoryPopupWindow*>(parent)))
        parent->RefreshWindow();
    DespawnLines();
    // The parent is forgotten on each close, so whoever opens the popup has to call SetParent
    // again to get its refresh.
    _parentWindow.Reset();
    _currentEquipmentData = nullptr;
}
