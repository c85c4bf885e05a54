// UiLobbyEquipmentPopupWindow: the detail popup of one piece of equipment: stats, mastery, bless options, equip,
// unequip and lock.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "data/enums/MasteryLevel.h"
#include "engine/base/Object.h"
#include "ui/framework/UiPopupWindow.h"

class UiCostSlot;
class UiEnchantOptionText;
class UiMasterySlot;
struct NetBagData;
struct NetMasteryData;
namespace engine {
class Button;
class Image;
class Label;
class Slider;
class Transform;
} // namespace engine

/// Filled (SetBagEquipmentData or SetEquipment), then opened. Mastery level-ups change the store at once and are
/// reported in one record when the popup closes; equip, unequip and lock are reported at once. Main thread only.
class UiLobbyEquipmentPopupWindow : public UiPopupWindow<UiLobbyEquipmentPopupWindow> {
public:
    /// The player's entry and whether it is worn, then SetEquipment of its table id.
    void SetBagEquipmentData(NetBagData* equipmentnData, bool isEquiped);
    /// A table-only view (no entry): stats, requirements and the mastery block.
    void SetEquipment(int32_t tableId);
    /// The window refreshed when the popup closes.
    void SetParent(UiBaseWindow* parent) { _parentWindow = parent; }
    void Open() override;
    void Quit() override;

    void OnClickEquip();
    void OnClickUnequip();
    void OnClickLock();
    void OnCickUnlock();
    void OnPointerDownEnhance();
    void OnPointerUpEnhance() { _isPressedEnhanceButton = false; }
    void OnClickEnhance();
    /// Asks to claim a mastery step; on confirmation grants it and refreshes the step slots.
    void OnClickMasteryReward(MASTERY_LEVEL masteryType, int32_t equipmentId);

    int32_t CurrentEquipmentId() const { return _currentEquipmentId; }
    int32_t MasteryLevel() const { return _masteryLevel; }
    int32_t EnhancedCount() const { return _enhancedCount; }
    bool IsEquipable() const { return _isEquipable; }
    const NetBagData* CurrentBagData() const { return _currentBagData; }
    UiMasterySlot* MasterySlot(size_t index) const { return _uiMasterySlots[index].Get(); }
    size_t AbilityLineCount() const { return _textAbilities.size(); }
    size_t BlessLineCount() const { return _enchantOptionTexts.size(); }
    engine::Label* AbilityLine(size_t index) const { return _textAbilities[index].Get(); }
    UiEnchantOptionText* BlessLine(size_t index) const { return _enchantOptionTexts[index].Get(); }

protected:
    void OnCreate() override;

private:
    void RefreshEquipmentInfo();
    void RefreshEquipmentMasteryLevel();
    void RefreshMastery();
    void RefreshBlessOption();
    void SetEquipState(bool isEquiped);
    void RefreshLockState();
    /// One level-up; false (the hold ends) when the cap or the costs refuse it.
    bool EnhanceMastery();
    void SetLock(bool lock);
    void DespawnLines();
    engine::Transform* SpawnLine(std::string_view name, engine::Transform* parent);

    NetBagData* _currentBagData = nullptr;
    NetMasteryData* _currentMasteryData = nullptr;
    engine::Ref<UiBaseWindow> _parentWindow;
    int32_t _currentEquipmentId = 0;
    int32_t _masteryLevel = 1;
    int32_t _enhancedCount = 0;
    MASTERY_LEVEL _prevMasteryLevel = MASTERY_LEVEL::MAX;
    bool _isPressedEnhanceButton = false;
    bool _isEnhanced = false;
    bool _isEquipable = false;
    bool _isEquiped = false;

    std::array<engine::Ref<UiMasterySlot>, 3> _uiMasterySlots;
    std::vector<engine::Ref<UiCostSlot>> _uiCostSlotInstances;
    std::vector<engine::Ref<engine::Label>> _textAbilities;
    std::vector<engine::Ref<UiEnchantOptionText>> _enchantOptionTexts;

    engine::Ref<engine::Label> _textName;
    engine::Ref<engine::Label> _textJob;
    engine::Ref<engine::Label> _textType;
    engine::Ref<engine::Label> _textGrade;
    engine::Ref<engine::Label> _textLevelLimit;
    engine::Ref<engine::Label> _textLevel;
    engine::Ref<engine::Label> _textMasteryLevel;
    engine::Ref<engine::Label> _textMasteryStat;
    engine::Ref<engine::Image> _imageIcon;
    engine::Ref<engine::Image> _imageGrade;
    engine::Ref<engine::Slider> _sliderMastery;
    engine::Ref<engine::Button> _buttonEnhance;
    engine::Ref<engine::SceneObject> _costGroup;
    engine::Ref<engine::Button> _buttonEquip;
    engine::Ref<engine::Button> _buttonUnequip;
    engine::Ref<engine::Button> _buttonLock;
    engine::Ref<engine::Button> _buttonUnlock;
    engine::Ref<engine::Transform> _abilityLayout;
    engine::Ref<engine::Transform> _blessLayout;
    engine::Ref<engine::SceneObject> _blessGroup;
};
