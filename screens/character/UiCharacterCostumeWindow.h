// UiCharacterCostumeWindow: the character tab's costume page: eight look slots with show/hide toggles around the
// preview and the docked costume inventory; and its look slot.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "data/enums/CostumeType.h"
#include "engine/base/Object.h"
#include "player/inventory/InventorySortHandler.h"
#include "screens/inventory/UiInventory.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/widgets/UiItemSlot.h"

class UiCharacterPreview;
class UiDockPannel;
class UiInventoryCostumeWindow;
namespace engine {
class Toggle;
}

/// A look slot: filled or empty, with a toggle that is on while its layer is shown.
class UiCharacterCostumeSlot : public UiItemSlot {
public:
    enum class SLOT_TYPE : int32_t { HEAD = 0, CHEST = 1, CAPE = 2, HAIR = 3, BODY = 4, FACE = 5, FACE_UP = 6, FACE_DOWN = 7 };
    void SetFilled(bool filled);
    bool IsFilled() const { return _isFilled; }
    engine::Toggle* HideToggle() const { return _hideToggle.Get(); }
    /// The item slot's parts, then "_filled", "_empty" and "_hideToggle" (node names).
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::SceneObject> _filled;
    engine::Ref<engine::SceneObject> _empty;
    engine::Ref<engine::Toggle> _hideToggle;
    bool _isFilled = false;
};

/// The costume page. Toggle changes apply to the look at once and are reported in one record when it closes.
/// Main thread only.
class UiCharacterCostumeWindow : public UiBaseWindow, public IInventoryEquipSlotHost {
public:
    static constexpr size_t SLOT_COUNT = 8;
    static constexpr int FIRST_EQUIP_SLOT = 6;

    void Open() override;
    void Quit() override;
    void RefreshWindow() override { Refresh(); }
    /// The slots, the preview back to the look, then everything docked rebuilds.
    void Refresh();
    void OnClickCharacterEquipment(int uiSlotType);
    void SetCharacterEquipmentSlot(const NetBagData* costumeData, int equipSlot) override;
    /// The look layer a costume slot hides.
    static COSTUME_EQUIP_TYPE UiSlotTypeToHideFlag(int slot);

    UiCharacterCostumeSlot* Slot(size_t index) const { return _characterCostumeSlots[index].Get(); }
    UiInventoryCostumeWindow* CachedInventory() const { return _cachedInventory.Get(); }
    bool IsChangedHideCostume() const { return _isChangedHideCostume; }

protected:
    void OnCreate() override;

private:
    void FillSlots();
    void OnToggleHide(int slot, int32_t costumeId, bool shown);
    engine::Routine CoShowPreview();

    engine::Ref<UiCharacterPreview> _preview;
    std::array<engine::Ref<UiCharacterCostumeSlot>, SLOT_COUNT> _characterCostumeSlots;
    engine::Ref<UiDockPannel> _uiVecroBridge;
    std::vector<const NetBagData*> _equipedEquipments;
    bool _isInitialized = false;
    bool _isChangedHideCostume = false;
    engine::Ref<UiInventoryCostumeWindow> _cachedInventory;
    InventorySortHandler _sortHandler;
};
