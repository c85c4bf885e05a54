// The costume page: its look slots and toggles, the preview, slot taps and the hide record on close.
#include "screens/character/UiCharacterCostumeWindow.h"

#include <string>

#include "data/extensions/Extensions.h"
#include "data/tables/TableUtil.h"
#include "engine/anim/AnimationState.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "player/notify/NotificationManager.h"
#include "player/record/RecordUtil.h"
#include "records/NetBagData.h"
#include "screens/character/UiCharacterPreview.h"
#include "screens/inventory/UiInventoryDock.h"
#include "screens/inventory/UiInventoryWindows.h"
#include "screens/inventory/UiLobbyCostumePopupWindow.h"
#include "ui/framework/UiDockPannel.h"
#include "ui/widgets/UiUtilReward.h"
#include "ui/widgets/WidgetTemplate.h"
#include "world/view/UiVisualCostumeCharacter.h"

// Shows the player's worn look items in a row of slots and lets each layer be hidden or shown.
// Opening prepares the preview, fills the slots from the player's equip data, docks the costume
// inventory and reveals the figure a frame later. A toggle writes to the shared player state and
// re-dresses the preview from it, while the record of the change waits until Quit. Slot taps lead
// to a detail popup. Slot numbers here start at zero and are offset by FIRST_EQUIP_SLOT to index
// the equip data.
void UiCharacterCostumeSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    UiItemSlot::ApplyTemplateSettings(p, ctx);
    WidgetTemplate::Link(*this, p, "_filled", _filled, ctx);
    WidgetTemplate::Link(*this, p, "_empty", _empty, ctx);
    WidgetTemplate::Link(*this, p, "_hideToggle", _hideToggle, ctx);
}

// Each linked object may be absent, so each is tested. The image is reset only on emptying; after
// filling, the caller applies the new icon.
void UiCharacterCostumeSlot::SetFilled(bool filled) {
    _isFilled = filled;
    if (engine::SceneObject* o = _filled.Get()) o->SetActive(filled);
    if (engine::SceneObject* o = _empty.Get()) o->SetActive(!filled);
    if (!filled) ResetSlotImage();
}

// The array order is the slot order, so the two must change together: slot 2 gives CAPE and slot
// 5, named FACE in the slot enum, gives MAKEUP. Anything outside 0 to 7 gives MAX.
COSTUME_EQUIP_TYPE UiCharacterCostumeWindow::UiSlotTypeToHideFlag(int slot) {
    constexpr COSTUME_EQUIP_TYPE layers[] = {COSTUME_EQUIP_TYPE::HEAD, COSTUME_EQUIP_TYPE::CHEST,  COSTUME_EQUIP_TYPE::CAPE,
                                             COSTUME_EQUIP_TYPE::HAIR, COSTUME_EQUIP_TYPE::BODY,   COSTUME_EQUIP_TYPE::MAKEUP,
                                             COSTUME_EQUIP_TYPE::FACE_UP, COSTUME_EQUIP_TYPE::FACE_DOWN};
    if (slot < 0 || slot >= static_cast<int>(std::size(layers))) return COSTUME_EQUIP_TYPE::MAX;
    return layers[slot];
}

void UiCharacterCostumeWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _preview = BindNode<UiCharacterPreview>("_preview", true);
    _uiVecroBridge = BindNode<UiDockPannel>("_uiVecroBridge");
    // The click handlers hold this Ref and test it before use instead of capturing a bare this
    // pointer.
    engine::Ref<UiCharacterCostumeWindow> self(this);
    for (size_t i = 0; i < SLOT_COUNT; ++i) {
        UiCharacterCostumeSlot* slot = BindNode<UiCharacterCostumeSlot>("costumeSlot" + std::to_string(i));
        // Stored before the null test, so a slot the template lacks stays null in the array and
        // the remaining slots still bind.
        _characterCostumeSlots[i] = slot;
        if (!slot) continue;
        slot->SetFilled(false);
        const int index = static_cast<int>(i);
        slot->AddClickEvent([self, index] { if (self) self->OnClickCharacterEquipment(index); });
    }
    // The default: sort by level, grade, new and worn, filtered last; no filter, so every costume is shown.
    _sortHandler.SetSortType(static_cast<INVENTORY_SORT_FLAG>(188));
}

void UiCharacterCostumeWindow::Open() {
    UiBaseWindow::Open();
    UiVisualCostumeCharacter* character = _preview ? _preview->Character() : nullptr;
    if (character) {
        // The first opening gives the character its job; later openings keep the job and only
        // force the look to be applied again. That is why the flag is set further down, after this
        // test.
        if (_isInitialized) {
            character->SetDirty(true);
            character->Apply();
        } else {
            character->SetJob(UserManager::Instance().JobType);
        }
    }
    FillSlots();
    _isInitialized = true;
    _cachedInventory = UiUtil::SetDockCostumeInventory(this, _uiVecroBridge.Get(), &_sortHandler);
    // A reveal still waiting from an earlier opening is dropped first, so two of them never run
    // side by side.
    StopAllRoutines();
    StartRoutine(CoShowPreview());
    _isChangedHideCostume = false;
}

// Hides the preview, starts its idle animation and shows it again on the next frame, so the figure
// is not on view in the frame that sets it up.
engine::Routine UiCharacterCostumeWindow::CoShowPreview() {
    UiCharacterPreview* preview = _preview.Get();
    if (!preview) co_return;
    preview->Owner().SetActive(false);
    preview->PlayIdle();
    co_await engine::NextFrame{};
    // The preview is looked up again because it may have gone away while the routine was
    // suspended.
    if (UiCharacterPreview* live = _preview.Get()) live->Owner().SetActive(true);
}

void UiCharacterCostumeWindow::FillSlots() {
    _equipedEquipments.clear();
    const auto& slots = UserManager::Instance().EquipDatas;
    for (int slot = static_cast<int>(EQUIP_SLOT_TYPE::LOOK_HEAD); slot <= static_cast<int>(EQUIP_SLOT_TYPE::FACE_DOWN); ++slot)
        SetCharacterEquipmentSlot(slots[static_cast<size_t>(slot)], slot);
}

// Turns an equip slot number into a page slot and rebuilds that slot. With the first equip slot at
// 6, number 8 becomes index 2, the cape; numbers below 6 or above 13 are logged and ignored.
void UiCharacterCostumeWindow::SetCharacterEquipmentSlot(const NetBagData* entry, int equipSlot) {
    const int index = equipSlot - FIRST_EQUIP_SLOT;
    if (index < 0 || index >= static_cast<int>(SLOT_COUNT)) {
        engine::Log::Error("Not Exist EquipSlot");
        return;
    }
    UiCharacterCostumeSlot* slot = _characterCostumeSlots[static_cast<size_t>(index)].Get();
    if (!slot) return;
    engine::Toggle* toggle = slot->HideToggle();
    // Must come before the new listener is added: without it each refill would stack another one,
    // and a single tap would run OnToggleHide several times, some with the id of a costume worn
    // earlier. A slot that ends up empty keeps no listener.
    if (toggle) toggle->OnValueChanged().RemoveAllListeners();
    // A missing entry and an entry without a costume row are treated alike: both leave the slot
    // empty.
    const auto* row = entry ? TableUtil::FindCostumeTableData(entry->attr_idx) : nullptr;
    if (!row) {
        slot->SetFilled(false);
        return;
    }
    slot->SetFilled(true);
    UiUtil::ApplyItemSlotIcon(*slot, *entry);
    const COSTUME_EQUIP_TYPE layer = UiSlotTypeToHideFlag(index);
    if (toggle) {
        // On means shown, hence the negation. The state is set silently and before the listener is
        // attached, so filling a slot does not count as a change by the player.
        toggle->SetIsOnWithoutNotify(!UserManager::Instance().IsCostumeHide(layer));
        engine::Ref<UiCharacterCostumeWindow> self(this);
        // The listener keeps the id rather than the row or the bag entry; OnToggleHide looks the
        // row up again.
        const int32_t id = row->idx;
        toggle->OnValueChanged().AddListener([self, index, id](bool on) { if (self) self->OnToggleHide(index, id, on); });
    }
    _equipedEquipments.push_back(entry);
}

void UiCharacterCostumeWindow::OnToggleHide(int slot, int32_t costumeId, bool shown) {
    const auto* row = TableUtil::FindCostumeTableData(costumeId);
    if (!row) return;
    _isChangedHideCostume = true;
    UserManager& user = UserManager::Instance();
    // Two stores are updated together: the costume handler by the row's own equip type, and the
    // user's hide flag by the slot's layer. FillSlots reads the second one back to set the toggle.
    user.CostumeHandler.SetHideCostume(Extensions::ToCOSTUME_EQUIP_TYPE(row->equip_type), !shown);
    user.SetCostumeHideFlag(UiSlotTypeToHideFlag(slot), !shown);
    if (UiCharacterPreview* preview = _preview.Get()) preview->ResetToPlayerLook();
}

void UiCharacterCostumeWindow::OnClickCharacterEquipment(int uiSlotType) {
    if (uiSlotType < 0 || uiSlotType >= static_cast<int>(SLOT_COUNT)) return;
    // Slot 0 reads equip entry 6. An empty slot has no entry, and tapping it opens nothing.
    NetBagData* entry = UserManager::Instance().EquipDatas[static_cast<size_t>(uiSlotType + FIRST_EQUIP_SLOT)];
    if (!entry) return;
    UiLobbyCostumePopupWindow* popup = DetailPopup<UiLobbyCostumePopupWindow>();
    if (!popup) return;
    popup->Open();
    popup->SetParent(this);
    popup->SetEquipment(entry, true);
}

void UiCharacterCostumeWindow::Refresh() {
    FillSlots();
    if (UiCharacterPreview* preview = _preview.Get()) preview->ResetToPlayerLook();
    if (UiDockPannel* pannel = _uiVecroBridge.Get()) pannel->Refresh();
}

void UiCharacterCostumeWindow::Quit() {
    UiBaseWindow::Quit();
    UserManager& user = UserManager::Instance();
    // However many toggles were flipped, one record goes out, and only if at least one was.
    // Clearing the flag afterwards keeps a second Quit from sending it again.
    if (_isChangedHideCostume) RecordUtil::SetHideCostume(user.CostumeHandler);
    _isChangedHideCostume = false;
    StopAllRoutines();
    user.ClearNewBagMark(BAG_TYPE::COSTUME);
    // The window may close when no notification manager exists, so its instance is asked for only
    // after this test.
    if (!NotificationManager::IsNull())
        NotificationManager::Instance().RemoveNotification(UI_NOTIFICATION_TYPE::CHARACTER_INVENTORY_TAB_COSTUME);
    if (UiDockPannel* pannel = _uiVecroBridge.Get()) pannel->ClearAttachWindows();
}
