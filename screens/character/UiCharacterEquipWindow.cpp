// The equipment page: opening it, the paper doll, dressing the preview, slot taps, automatic equip and closing.
#include "screens/character/UiCharacterEquipWindow.h"

#include <string>

#include "data/extensions/Extensions.h"
#include "data/tables/EquipmentTables.h"
#include "data/tables/TableUtil.h"
#include "engine/anim/AnimationState.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "player/inventory/InventoryUtil.h"
#include "player/notify/NotificationManager.h"
#include "records/NetBagData.h"
#include "screens/character/UiCharacterPreview.h"
#include "screens/inventory/UiInventoryDock.h"
#include "screens/inventory/UiInventoryWindows.h"
#include "screens/inventory/UiLobbyEquipmentPopupWindow.h"
#include "ui/framework/UiDockPannel.h"
#include "ui/widgets/UiUtilReward.h"
#include "ui/widgets/WidgetTemplate.h"
#include "world/view/UiVisualCostumeCharacter.h"

// ---- paper-doll slot ----

void UiCharacterEquipmentSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    UiItemSlot::ApplyTemplateSettings(p, ctx);
    WidgetTemplate::Link(*this, p, "_filled", _filled, ctx);
    WidgetTemplate::Link(*this, p, "_empty", _empty, ctx);
    WidgetTemplate::Link(*this, p, "_cover", _cover, ctx);
}

// Sets all three objects on every call, so no state leaves a part of the previous one visible.
void UiCharacterEquipmentSlot::Show(bool filled, bool empty, bool cover) {
    if (engine::SceneObject* o = _filled.Get()) o->SetActive(filled);
    if (engine::SceneObject* o = _empty.Get()) o->SetActive(empty);
    if (engine::SceneObject* o = _cover.Get()) o->SetActive(cover);
}

// Also clears the image and the enhance count, which would otherwise linger from the item that was
// here.
void UiCharacterEquipmentSlot::SetEmpty() {
    _state = STATE::EMPTY;
    Show(false, true, false);
    ResetSlotImage();
    SetEnhanceCount(0);
}

void UiCharacterEquipmentSlot::SetEquipped() {
    _state = STATE::EQUIPPED;
    Show(true, false, false);
}

// Filled and cover are both on: the icon of the two-handed weapon stays visible beneath the cover.
void UiCharacterEquipmentSlot::SetDisabled() {
    _state = STATE::DISABLED;
    Show(true, false, true);
}

// ---- equipment page ----

EQUIP_SLOT_TYPE UiCharacterEquipWindow::UiSlotTypeToSlotType(int uiSlotType) {
    // The order is that of the paper doll. Taps go from doll to equip slot through this table and
    // filling goes the other way through Extensions, so the two mappings must stay inverse. Index
    // 3 gives CHEST and index 8 gives MAX.
    constexpr EQUIP_SLOT_TYPE slots[] = {EQUIP_SLOT_TYPE::MAIN_HAND, EQUIP_SLOT_TYPE::SUB_HAND, EQUIP_SLOT_TYPE::HEAD,
                                         EQUIP_SLOT_TYPE::CHEST,     EQUIP_SLOT_TYPE::RING_1,   EQUIP_SLOT_TYPE::RING_2,
                                         EQUIP_SLOT_TYPE::EARRING,   EQUIP_SLOT_TYPE::NECKLACE};
    if (uiSlotType < 0 || uiSlotType >= static_cast<int>(std::size(slots))) return EQUIP_SLOT_TYPE::MAX;
    return slots[uiSlotType];
}

COSTUME_EQUIP_TYPE UiCharacterEquipWindow::EquipTypeToEquipmentCostumeEquipType(EQUIP_TYPE type) {
    // This page's own table: bows show in the two-hand layer and crossbows in the one-hand layer.
    switch (type) {
    case EQUIP_TYPE::HEAD: return COSTUME_EQUIP_TYPE::HEAD;
    case EQUIP_TYPE::CHEST: return COSTUME_EQUIP_TYPE::CHEST;
    case EQUIP_TYPE::SWORD: return COSTUME_EQUIP_TYPE::ONE_HAND;
    case EQUIP_TYPE::TWOHAND_SWORD: return COSTUME_EQUIP_TYPE::TWO_HAND;
    case EQUIP_TYPE::SHIELD: return COSTUME_EQUIP_TYPE::SUB_HAND;
    case EQUIP_TYPE::BOW: return COSTUME_EQUIP_TYPE::TWO_HAND;
    case EQUIP_TYPE::CROSSBOW: return COSTUME_EQUIP_TYPE::ONE_HAND;
    case EQUIP_TYPE::STAFF: return COSTUME_EQUIP_TYPE::TWO_HAND;
    case EQUIP_TYPE::WAND: return COSTUME_EQUIP_TYPE::ONE_HAND;
    case EQUIP_TYPE::ORB: return COSTUME_EQUIP_TYPE::SUB_HAND;
    // Types without a case have no layer here, and SetCostume leaves the preview alone for them.
    default: return COSTUME_EQUIP_TYPE::MAX;
    }
}

void UiCharacterEquipWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _preview = BindNode<UiCharacterPreview>("_preview", true);
    _uiVecroBridge = BindNode<UiDockPannel>("_uiVecroBridge");
    engine::Ref<UiCharacterEquipWindow> self(this);
    for (size_t i = 0; i < SLOT_COUNT; ++i) {
        UiCharacterEquipmentSlot* slot = BindNode<UiCharacterEquipmentSlot>("equipSlot" + std::to_string(i));
        _characterEquipmentSlots[i] = slot;
        if (!slot) continue;
        // Slots start out empty, so nothing from the template shows before the first fill.
        slot->SetEmpty();
        const int index = static_cast<int>(i);
        slot->AddClickEvent([self, index] { if (self) self->OnClickCharacterEquipment(index); });
    }
    if (engine::Button* autoEquip = BindNode<engine::Button>("buttonAutoEquip", true))
        autoEquip->OnClick().AddListener([self] { if (self) self->OnClickAutoEquip(); });
}

// Going through Character() also hands the player's costume layers to the figure on each use.
// Callers must expect null.
UiVisualCostumeCharacter* UiCharacterEquipWindow::Preview() const {
    UiCharacterPreview* preview = _preview.Get();
    return preview ? preview->Character() : nullptr;
}

void UiCharacterEquipWindow::Open() {
    UiBaseWindow::Open();
    UserManager& user = UserManager::Instance();
    if (UiVisualCostumeCharacter* preview = Preview()) {
        // Only the first opening sets the job; later ones mark the look dirty and apply it again.
        if (_isInitialized) {
            preview->SetDirty(true);
            preview->Apply();
        } else {
            preview->SetJob(user.JobType);
        }
    }
    // The handler outlives a single opening, so the filter is reset before this page's sorting and
    // its equipable filter are set. Resetting last would drop that filter again, and all of it
    // must be done before the inventory is docked.
    InventoryUtil::ResetFilterFlag(_sortHandler);
    InventoryUtil::SetSortFlag(_sortHandler, static_cast<INVENTORY_SORT_FLAG>(InventoryUtil::DefaultSortOption));
    InventoryUtil::SetFilterFlag(_sortHandler, INVENTORY_FILTER_FLAG::EQUIPABLE);
    // Rebuilt at each opening in equip slot order. Empty equipment slots go in as null, so whoever
    // reads the list must test its entries.
    _equipedEquipments.clear();
    for (size_t i = 0; i < user.EquipDatas.size(); ++i)
        if (Extensions::IsEquipmentSlot(static_cast<EQUIP_SLOT_TYPE>(i))) _equipedEquipments.push_back(user.EquipDatas[i]);
    // The window passes itself as the slot host and has no fill loop of its own: the paper doll is
    // filled by calls to SetCharacterEquipmentSlot.
    _cachedInventory = UiUtil::SetDockEquipmentInventory(this, _uiVecroBridge.Get(), &_sortHandler);
    // Ends a reveal left from an earlier opening before a new one starts.
    StopAllRoutines();
    StartRoutine(CoRefreshPreview());
    _isInitialized = true;
}

// Dresses the figure and starts its idle animation while it is hidden, then shows it on the next
// frame. The preview is fetched anew after the wait because it may be gone by then.
engine::Routine UiCharacterEquipWindow::CoRefreshPreview() {
    UiVisualCostumeCharacter* preview = Preview();
    if (!preview) co_return;
    preview->Owner().SetActive(false);
    preview->SetDirty(true);
    preview->Apply();
    PlaySkeletonAnimation();
    co_await engine::NextFrame{};
    if (UiVisualCostumeCharacter* live = Preview()) live->Owner().SetActive(true);
}

void UiCharacterEquipWindow::PlaySkeletonAnimation() {
    if (UiCharacterPreview* preview = _preview.Get()) _idleAnimation = preview->PlayIdle();
}

// Fills or empties one paper-doll slot and keeps the sub hand in step with the main hand. For a
// two-handed weapon in the main hand, that slot becomes EQUIPPED and the sub hand DISABLED with
// the same icon. Equipping also dresses the preview; emptying leaves the preview as it is.
void UiCharacterEquipWindow::SetCharacterEquipmentSlot(const NetBagData* entry, int equipSlot) {
    const auto doll = Extensions::ToCHARACTER_EQUIP_SLOT_TYPE(static_cast<EQUIP_SLOT_TYPE>(equipSlot));
    const auto index = static_cast<size_t>(doll);
    if (doll == CHARCETR_EQUIPMENT_SLOT_TYPE::MAX || index >= SLOT_COUNT) {
        engine::Log::Error("Not Exist EquipSlot");
        return;
    }
    UiCharacterEquipmentSlot* slot = _characterEquipmentSlots[index].Get();
    // Fetched for every call because a change in the main hand can cover or uncover this slot.
    UiCharacterEquipmentSlot* subHand = _characterEquipmentSlots[static_cast<size_t>(CHARCETR_EQUIPMENT_SLOT_TYPE::SUB_HAND)].Get();
    UserManager& user = UserManager::Instance();
    if (entry) {
        const auto* row = TableUtil::FindEquipmentTableData(entry->attr_idx);
        // An item without a table row, or a slot the template lacks, changes nothing on the doll.
        if (!row || !slot) return;
        slot->SetEquipped();
        if (Extensions::ToWEAPON_EQUIP_TYPE(row->equip_type) == WEAPON_EQUIP_TYPE::TWO_HAND) {
            UiUtil::ApplyItemSlotIcon(*slot, *entry);
            if (subHand) {
                subHand->SetDisabled();
                UiUtil::ApplyItemSlotIcon(*subHand, *entry);
            }
        } else {
            slot->SetNormalState();
            UiUtil::ApplyItemSlotIcon(*slot, *entry);
        }
        slot->SetEnhanceCount(entry->level);
        SetCostume(row->costume_name, row->equip_type);
        return;
    }
    // The sub hand holds no item of its own while a two-handed weapon is worn. Without this
    // return, an empty sub hand reported after the main hand would wipe the cover and icon just
    // set there.
    if (doll == CHARCETR_EQUIPMENT_SLOT_TYPE::SUB_HAND && user.WeaponType == WEAPON_EQUIP_TYPE::TWO_HAND) return;
    if (slot) slot->SetEmpty();
    // With the main hand bare, a sub hand that holds nothing may still show the cover of the
    // former two-handed weapon, so it is emptied too. A sub hand item that is really equipped
    // stays.
    if (doll == CHARCETR_EQUIPMENT_SLOT_TYPE::MAIN_HAND && !user.FindEquipBagData(EQUIP_SLOT_TYPE::SUB_HAND) && subHand) {
        subHand->SetNormalState();
        subHand->SetEmpty();
    }
}

// Puts one equipment costume on the preview, or takes it off if the name is empty. The layer comes
// from the equipment type, so a STAFF dresses TWO_HAND and an ORB dresses SUB_HAND.
void UiCharacterEquipWindow::SetCostume(const std::string& costumeName, EQUIP_TYPE equipType) {
    UiVisualCostumeCharacter* preview = Preview();
    const COSTUME_EQUIP_TYPE layer = EquipTypeToEquipmentCostumeEquipType(equipType);
    if (!preview || layer == COSTUME_EQUIP_TYPE::MAX) return;
    // The comparison is with the player's own layers, not with what the preview shows at the
    // moment. An equal name, or an empty name on an empty layer, returns without applying the look
    // again.
    const std::string& worn = UserManager::Instance().CostumeHandler.GetCostume(layer);
    if (costumeName.empty()) {
        if (worn.empty()) return;
        preview->Unequip(layer);
        preview->Apply();
        return;
    }
    if (costumeName == worn) return;
    preview->EquipCostume(costumeName, layer);
    preview->Apply();
}

void UiCharacterEquipWindow::OnClickCharacterEquipment(int uiSlotType) {
    const EQUIP_SLOT_TYPE slot = UiSlotTypeToSlotType(uiSlotType);
    if (slot == EQUIP_SLOT_TYPE::MAX) return;
    // MAX has been ruled out above, so the slot is a valid index here.
    NetBagData* entry = UserManager::Instance().EquipDatas[static_cast<size_t>(slot)];
    if (!entry) return;
    UiLobbyEquipmentPopupWindow* popup = DetailPopup<UiLobbyEquipmentPopupWindow>();
    if (!popup) return;
    popup->SetParent(this);
    // The popup receives its parent and item before it opens.
    popup->SetBagEquipmentData(entry, true);
    popup->Open();
}

void UiCharacterEquipWindow::OnClickAutoEquip() {
    // The equip step comes first, since Refresh draws the preview from the player's data.
    UserManager::Instance().SetEquipmentAutoEquip();
    Refresh();
}

void UiCharacterEquipWindow::Refresh() {
    if (UiCharacterPreview* preview = _preview.Get()) {
        preview->ResetToPlayerLook();
        // ResetToPlayerLook has already started the idle animation, so only its name is fetched to
        // keep the stored one current. It changes, for example, when a two-handed costume gives
        // way to a one-handed one.
        _idleAnimation = UiCharacterPreview::IdleAnimationName();
    }
    if (UiDockPannel* pannel = _uiVecroBridge.Get()) pannel->Refresh();
}

void UiCharacterEquipWindow::Quit() {
    UiBaseWindow::Quit();
    StopAllRoutines();
    UserManager::Instance().ClearNewBagMark(BAG_TYPE::EQUIPMENT);
    if (!NotificationManager::IsNull())
        NotificationManager::Instance().RemoveNotification(UI_NOTIFICATION_TYPE::CHARACTER_INVENTORY_TAB_EQUIPMENT);
    // The docked inventory is quit while the reference still leads to it; only then is the
    // reference dropped and the dock cleared. The next opening docks an inventory again.
    if (UiInventoryEquipmentWindow* inventory = _cachedInventory.Get()) inventory->Quit();
    _cachedInventory.Reset();
    if (UiDockPannel* pannel = _uiVecroBridge.Get()) pannel->ClearAttachWindows();
}
