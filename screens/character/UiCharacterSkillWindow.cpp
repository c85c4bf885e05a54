// The skill page: its slots, the placing state, slot and inventory taps, the tutorial target and closing.
#include "screens/character/UiCharacterSkillWindow.h"

#include <string>

#include "data/extensions/Extensions.h"
#include "data/tables/SkillTables.h"
#include "data/tables/TableUtil.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "player/inventory/InventorySlotData.h"
#include "player/inventory/InventoryUtil.h"
#include "player/record/RecordUtil.h"
#include "records/NetProgressData.h"
#include "screens/inventory/UiInventoryDock.h"
#include "screens/inventory/UiInventoryWindows.h"
#include "screens/inventory/UiLobbySkillPopupWindow.h"
#include "screens/lobby/HeaderData.h"
#include "screens/lobby/UiLobbyHeaderInfo.h"
#include "screens/lobby/UiUtilHeader.h"
#include "ui/framework/UiDockPannel.h"
#include "ui/framework/UiNotifyTarget.h"
#include "ui/widgets/WidgetTemplate.h"

// Runs the skill page as a small state machine around one waiting skill. Active skills come from
// UserManager into the slots, and each slot's tap handler is rebuilt whenever the slot is filled.
// In the normal state a tap on a filled slot or an inventory entry opens the detail popup;
// BeginSkillPlacing then switches to the equip state, where a slot tap moves the waiting skill
// there. PlaceWaitingSkill changes the player's data first, writes the records, and only then
// redraws, because the redraw reads that data back.
void UiCharacterSkillSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    UiItemSlot::ApplyTemplateSettings(p, ctx);
    WidgetTemplate::Link(*this, p, "_filled", _filled, ctx);
    WidgetTemplate::Link(*this, p, "_empty", _empty, ctx);
    WidgetTemplate::Link(*this, p, "_cover", _cover, ctx);
}

void UiCharacterSkillSlot::SetEmptySlot() {
    _isFilled = false;
    if (engine::SceneObject* o = _filled.Get()) o->SetActive(false);
    if (engine::SceneObject* o = _empty.Get()) o->SetActive(true);
    ResetSlotImage();
}

void UiCharacterSkillSlot::SetEquipSlot() {
    _isFilled = true;
    if (engine::SceneObject* o = _filled.Get()) o->SetActive(true);
    if (engine::SceneObject* o = _empty.Get()) o->SetActive(false);
}

void UiCharacterSkillSlot::SetDisableSlot(bool disabled) {
    if (engine::SceneObject* o = _cover.Get()) o->SetActive(disabled);
}

// The cover's own active flag is the only store of the disabled state, so a slot without a cover
// node reports false.
bool UiCharacterSkillSlot::IsDisabled() const {
    const engine::SceneObject* cover = _cover.Get();
    return cover && cover->ActiveSelf();
}

// A skill with no table row, or one of the COMMON group, counts as fitting. Any other group is
// mapped to a weapon type and has to equal the one the player holds.
bool UiCharacterSkillWindow::IsNotFitWeapon(int32_t skillIdx) {
    UserManager& user = UserManager::Instance();
    const auto* row = TableUtil::FindPlayerSkillTableData(skillIdx, user.JobType);
    if (!row) return false;
    const SKILL_EQUIP_TYPE group = Extensions::ToSKILL_EQUIP_TYPE(row->job_grade);
    return group != SKILL_EQUIP_TYPE::COMMON && Extensions::ToWEAPOIN_EQUIP_TYPE(group) != user.WeaponType;
}

void UiCharacterSkillWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _uiVecroBridge = BindNode<UiDockPannel>("_uiVecroBridge");
    // The order matters: SetWindowState compares these positions with the enum value, so
    // normalState must be 0 and equipState 1.
    _windowStateInstances = {BindObject("normalState", true), BindObject("equipState", true)};
    for (size_t i = 0; i < SLOT_COUNT; ++i) {
        _characterSkillSlot[i] = BindNode<UiCharacterSkillSlot>("skillSlot" + std::to_string(i));
        if (UiCharacterSkillSlot* slot = _characterSkillSlot[i].Get()) slot->SetEmptySlot();
    }
    // The listeners hold a Ref rather than a bare this, so a tap that arrives after the window is
    // gone does nothing.
    engine::Ref<UiCharacterSkillWindow> self(this);
    if (engine::Button* dim = BindNode<engine::Button>("buttonDimmed", true))
        dim->OnClick().AddListener([self] { if (self) self->OnClickDimand(); });
}

void UiCharacterSkillWindow::Open() {
    UiBaseWindow::Open();
    FillSlots();
    SetNormalState();
    // The old filters are cleared before the sort and the EQUIPABLE filter are set, and all of it
    // happens before the handler's address goes to the docked inventory.
    InventoryUtil::ResetFilterFlag(_sortHandler);
    InventoryUtil::SetSortFlag(_sortHandler, static_cast<INVENTORY_SORT_FLAG>(236));
    InventoryUtil::AddFilterFlag(_sortHandler, INVENTORY_FILTER_FLAG::EQUIPABLE);
    engine::Ref<UiCharacterSkillWindow> self(this);
    _cachedSkillWindow = UiUtil::SetDockSkillInventory(this, _uiVecroBridge.Get(), &_sortHandler,
                                                       [self](InventorySlotData* data) { if (self) self->OnClickInventorySlot(data); });
    UiUtil::OpenHeaderResource(this, RESOURCE_COIN_FLAG::SKILL_POINT, "");
}

void UiCharacterSkillWindow::FillSlots() {
    const auto& skills = UserManager::Instance().ActiveSkillData;
    // The loop stops at the shorter of the two counts: with three entries, slots 0 to 2 are set
    // and slot 3 stays as it was.
    for (size_t i = 0; i < SLOT_COUNT && i < skills.size(); ++i) SetCharacterEquipmentSlot(skills[i], static_cast<int>(i));
    _isInitialized = true;
}

void UiCharacterSkillWindow::SetCharacterEquipmentSlot(const NetSkillData* skill, int slotIndex) {
    if (slotIndex < 0 || slotIndex >= static_cast<int>(SLOT_COUNT)) return;
    UiCharacterSkillSlot* slot = _characterSkillSlot[static_cast<size_t>(slotIndex)].Get();
    if (!slot) return;
    // Every refresh comes through here again; without this removal the handlers would pile up and
    // one tap would run several of them.
    slot->RemoveAllClickEvent();
    engine::Ref<UiCharacterSkillWindow> self(this);
    const auto* row = skill ? TableUtil::FindSkillTableData(skill->attr_idx) : nullptr;
    if (!row) {
        slot->SetEmptySlot();
        slot->AddClickEvent([self, slotIndex] { if (self) self->OnClickEmptySkillSlot(slotIndex); });
        slot->SetDisableSlot(false);
        return;
    }
    slot->SetDisableSlot(IsNotFitWeapon(skill->attr_idx));
    // The handler captures the table id and not the skill pointer or the slot number, so the skill
    // and its position are looked up at the time of the tap.
    const int32_t id = row->idx;
    slot->AddClickEvent([self, id] { if (self) self->OnClickSkillSlot(id); });
    slot->SetIconImage(row->atlas_name, row->icon_name);
    slot->SetEquipSlot();
}

void UiCharacterSkillWindow::OnClickSkillSlot(int attrId) {
    UserManager& user = UserManager::Instance();
    if (_currentWindowState == WindowState::NormalState) {
        NetSkillData* skill = user.FindActiveSkillById(attrId);
        // Nothing opens while a skill is already waiting, even if the state is still normal.
        if (!skill || _currentNetSkillData) return;
        UiLobbySkillPopupWindow* popup = DetailPopup<UiLobbySkillPopupWindow>();
        if (!popup) return;
        popup->SetParent(this);
        popup->SetSkill(skill, skill->attr_idx, true, true, IsNotFitWeapon(skill->attr_idx));
        popup->Open();
        return;
    }
    if (!_currentNetSkillData) return;
    // In the equip state the tapped skill only names the place: if it sits at index 2, the waiting
    // skill goes into slot 2. A negative index means it is no longer active, and the tap is
    // ignored.
    const int target = user.FindActiveSkillIndex(attrId);
    if (target < 0) return;
    PlaceWaitingSkill(target);
}

void UiCharacterSkillWindow::OnClickEmptySkillSlot(int slotIndex) {
    if (_currentNetSkillData) PlaceWaitingSkill(slotIndex);
    // Placing already ends in the normal state; this call covers a tap on an empty slot with no
    // skill waiting.
    SetNormalState();
}

void UiCharacterSkillWindow::PlaceWaitingSkill(int target) {
    UserManager& user = UserManager::Instance();
    NetSkillData* skill = _currentNetSkillData;
    if (!skill) return;
    // The old position is looked up and emptied before the new one is filled. Moving a skill from
    // slot 0 to slot 2 clears 0, records the deletion of 0, then sets and records 2. In the
    // reverse order, a skill put back into its own slot would be wiped out again.
    const int from = user.FindActiveSkillIndex(skill->attr_idx);
    if (from >= 0) {
        user.SetEmptySkillSlot(static_cast<SKILL_SLOT_TYPE>(from));
        RecordUtil::SetDeleteSkillRecord(from);
    }
    user.SetSkillSlot(skill, static_cast<SKILL_SLOT_TYPE>(target));
    RecordUtil::SetSkillSlotRecord(skill->attr_idx, target);
    _currentNetSkillData = nullptr;
    RefreshWindow();
    SetNormalState();
}

void UiCharacterSkillWindow::OnClickInventorySlot(InventorySlotData* data) {
    if (!data || _currentWindowState == WindowState::EquipState) return;
    if (data->SlotType != INVENTORY_SLOT_TYPE::SKILL) return;
    // The cast is valid only because the slot type was checked on the line before.
    const auto& skill = static_cast<const SkillInventorySlotData&>(*data);
    UiLobbySkillPopupWindow* popup = DetailPopup<UiLobbySkillPopupWindow>();
    if (!popup) return;
    popup->SetParent(this);
    popup->SetSkill(UserManager::Instance().FindSkillData(data->Idx), data->Idx, skill.IsAcquired, skill.IsEquiped,
                    data->IsFiltered);
    popup->Open();
}

UiNotifyTarget* UiCharacterSkillWindow::FindNotfyTarget(int attrId) {
    UiInventorySkillWindow* inventory = _cachedSkillWindow.Get();
    engine::Transform* slot = inventory ? inventory->FindSkillSlot(attrId) : nullptr;
    if (!slot) return nullptr;
    // The component is reused when the slot already has one, so repeated lookups don't stack
    // targets; the button and type are written again each time.
    auto* target = slot->Owner().GetComponent<UiNotifyTarget>();
    if (!target) target = slot->Owner().AddComponent<UiNotifyTarget>();
    target->NotifyButton = slot->Owner().GetComponent<engine::Button>();
    target->NotificationType = UI_NOTIFICATION_TYPE::CHARACTER_INVENTORY_SELECT_SKILL;
    return target;
}

void UiCharacterSkillWindow::RefreshWindow() {
    UiBaseWindow::RefreshWindow();
    FillSlots();
    Refresh();
}

void UiCharacterSkillWindow::Refresh() {
    if (UiDockPannel* pannel = _uiVecroBridge.Get()) pannel->Refresh();
}

void UiCharacterSkillWindow::SetWindowState(WindowState state) {
    _currentWindowState = state;
    for (size_t i = 0; i < _windowStateInstances.size(); ++i)
        if (engine::SceneObject* object = _windowStateInstances[i].Get())
            object->SetActive(static_cast<int32_t>(i) == static_cast<int32_t>(state));
}

void UiCharacterSkillWindow::SetNormalState() {
    // Leaving the placing state always drops the waiting skill, so a later slot tap can't place a
    // stale one.
    _currentNetSkillData = nullptr;
    SetWindowState(WindowState::NormalState);
}

void UiCharacterSkillWindow::OnClickDimand() { SetNormalState(); }

void UiCharacterSkillWindow::Quit() {
    UiBaseWindow::Quit();
    // The docked inventory is detached here and docked again by the next Open, which also puts the
    // window state back to normal.
    if (UiDockPannel* pannel = _uiVecroBridge.Get()) pannel->ClearAttachWindows();
    _currentNetSkillData = nullptr;
    if (UiLobbyHeaderInfo* header = UiUtil::LobbyHeaderInfo()) header->SetNormalState();
}
