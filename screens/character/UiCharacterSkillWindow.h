// UiCharacterSkillWindow: the character tab's skill page: the four active skill slots, the placing state and the
// docked skill inventory; and its skill slot.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Object.h"
#include "player/inventory/InventorySortHandler.h"
#include "screens/inventory/UiInventory.h"
#include "screens/inventory/UiLobbySkillPopupWindow.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/widgets/UiItemSlot.h"

class UiDockPannel;
class UiInventorySkillWindow;
class UiNotifyTarget;
struct NetSkillData;

/// An active skill slot: filled or empty, with a cover for a skill the held weapon does not fit.
class UiCharacterSkillSlot : public UiItemSlot {
public:
    void SetEmptySlot();
    void SetEquipSlot();
    void SetDisableSlot(bool disabled);
    bool IsFilled() const { return _isFilled; }
    bool IsDisabled() const;
    /// The item slot's parts, then "_filled", "_empty" and "_cover" (node names).
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::SceneObject> _filled;
    engine::Ref<engine::SceneObject> _empty;
    engine::Ref<engine::SceneObject> _cover;
    bool _isFilled = false;
};

/// The skill page. Slot changes go to the store and out as records at once. Main thread only.
class UiCharacterSkillWindow : public UiBaseWindow, public IInventorySkillSlotHost, public ISkillPlacingHost {
public:
    enum class WindowState : int32_t { NormalState = 0, EquipState = 1 };
    static constexpr size_t SLOT_COUNT = 4;

    void Open() override;
    void Quit() override;
    /// The slots again, then everything docked rebuilds (the skill popup calls it when it closes).
    void RefreshWindow() override;
    /// Everything docked rebuilds.
    void Refresh();
    void SetEquipState() { SetWindowState(WindowState::EquipState); }
    void SetNormalState();
    void SetEquipSkillData(NetSkillData* skillData) { _currentNetSkillData = skillData; }
    void BeginSkillPlacing(NetSkillData* skillData) override {
        SetEquipState();
        SetEquipSkillData(skillData);
    }
    void RefreshSkillSlots() override { Refresh(); }
    void Clear() { _currentNetSkillData = nullptr; }
    /// The dimming layer of the placing state: cancels it.
    void OnClickDimand();
    void OnClickSkillSlot(int attrId);
    void OnClickEmptySkillSlot(int slotIndex);
    /// The skill inventory's host tap handler.
    void OnClickInventorySlot(InventorySlotData* data);
    /// The tutorial's pointer at the inventory slot of a skill; null while it is not on screen.
    UiNotifyTarget* FindNotfyTarget(int attrId);
    void SetCharacterSkillSlot(const NetSkillData* skill, int slotIndex) override { SetCharacterEquipmentSlot(skill, slotIndex); }
    /// One active slot from its skill (null: empty).
    void SetCharacterEquipmentSlot(const NetSkillData* skill, int slotIndex);

    WindowState CurrentState() const { return _currentWindowState; }
    const NetSkillData* WaitingSkill() const { return _currentNetSkillData; }
    UiCharacterSkillSlot* Slot(size_t index) const { return _characterSkillSlot[index].Get(); }
    UiInventorySkillWindow* CachedInventory() const { return _cachedSkillWindow.Get(); }

protected:
    void OnCreate() override;

private:
    void FillSlots();
    void SetWindowState(WindowState state);
    /// Moves the waiting skill into `target`, emptying its old slot first, with a record for each change.
    void PlaceWaitingSkill(int target);
    static bool IsNotFitWeapon(int32_t skillIdx);

    std::array<engine::Ref<UiCharacterSkillSlot>, SLOT_COUNT> _characterSkillSlot;
    engine::Ref<UiDockPannel> _uiVecroBridge;
    std::vector<engine::Ref<engine::SceneObject>> _windowStateInstances;
    bool _isInitialized = false;
    NetSkillData* _currentNetSkillData = nullptr;
    WindowState _currentWindowState = WindowState::NormalState;
    engine::Ref<UiInventorySkillWindow> _cachedSkillWindow;
    InventorySortHandler _sortHandler;
};
