// UiCharacterEquipWindow: the character tab's equipment page: the paper doll around the preview, automatic equip
// and the docked equipment inventory; and its paper-doll slot.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/enums/CostumeType.h"
#include "data/enums/EquipType.h"
#include "engine/base/Object.h"
#include "player/inventory/InventorySortHandler.h"
#include "screens/inventory/UiInventory.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/widgets/UiItemSlot.h"

class UiCharacterPreview;
class UiDockPannel;
class UiInventoryEquipmentWindow;
class UiVisualCostumeCharacter;

/// A paper-doll slot: empty, equipped, or disabled (a two-handed weapon covers the sub hand).
class UiCharacterEquipmentSlot : public UiItemSlot {
public:
    enum class STATE : int32_t { EMPTY = 0, EQUIPPED = 1, DISABLED = 2 };
    void SetEmpty();
    void SetEquipped();
    void SetDisabled();
    STATE State() const { return _state; }
    /// The item slot's parts, then "_filled", "_empty" and "_cover" (node names).
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    void Show(bool filled, bool empty, bool cover);
    engine::Ref<engine::SceneObject> _filled;
    engine::Ref<engine::SceneObject> _empty;
    engine::Ref<engine::SceneObject> _cover;
    STATE _state = STATE::EMPTY;
};

/// The equipment page. Its own sort handler lives as long as the window. Main thread only.
class UiCharacterEquipWindow : public UiBaseWindow, public IInventoryEquipSlotHost {
public:
    static constexpr size_t SLOT_COUNT = 8;

    void Open() override;
    void Quit() override;
    /// The popups' close refresh.
    void RefreshWindow() override { Refresh(); }
    /// The preview back to the player's look, then everything docked rebuilds (filling the paper doll again).
    void Refresh();
    void OnClickAutoEquip();
    /// Opens the equipment popup of a filled slot; an empty slot opens nothing.
    void OnClickCharacterEquipment(int uiSlotType);
    void SetCharacterEquipmentSlot(const NetBagData* equipmentData, int equipSlot) override;

    /// Paper-doll slot to equip slot; MAX for other values.
    static EQUIP_SLOT_TYPE UiSlotTypeToSlotType(int uiSlotType);
    /// The look layer this page dresses for an equipment type; MAX for none.
    static COSTUME_EQUIP_TYPE EquipTypeToEquipmentCostumeEquipType(EQUIP_TYPE type);

    UiCharacterEquipmentSlot* Slot(size_t index) const { return _characterEquipmentSlots[index].Get(); }
    UiInventoryEquipmentWindow* CachedInventory() const { return _cachedInventory.Get(); }
    UiVisualCostumeCharacter* Preview() const;
    InventorySortHandler& SortHandler() { return _sortHandler; }
    const std::string& IdleAnimation() const { return _idleAnimation; }

protected:
    void OnCreate() override;

private:
    void SetCostume(const std::string& costumeName, EQUIP_TYPE equipType);
    void PlaySkeletonAnimation();
    engine::Routine CoRefreshPreview();

    engine::Ref<UiCharacterPreview> _preview;
    std::array<engine::Ref<UiCharacterEquipmentSlot>, SLOT_COUNT> _characterEquipmentSlots;
    engine::Ref<UiDockPannel> _uiVecroBridge;
    std::vector<const NetBagData*> _equipedEquipments;
    bool _isInitialized = false;
    engine::Ref<UiInventoryEquipmentWindow> _cachedInventory;
    InventorySortHandler _sortHandler;
    std::string _idleAnimation;
};
