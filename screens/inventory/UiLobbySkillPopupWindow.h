// UiLobbySkillPopupWindow: the detail popup of one skill of the player's job: acquire, level-up, mastery steps and
// the active skill slots.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "data/enums/MasteryLevel.h"
#include "engine/base/Object.h"
#include "ui/framework/UiPopupWindow.h"

class UiCostSlot;
class UiMasterySlot;
struct NetSkillData;
namespace engine {
class Button;
class Image;
class Label;
class Slider;
} // namespace engine

/// A window that lets the player pick the active slot of a skill chosen in the popup (the character's skill page).
class ISkillPlacingHost {
public:
    virtual ~ISkillPlacingHost() = default;
    /// Waits for the player to tap the active slot that receives `skillData`.
    virtual void BeginSkillPlacing(NetSkillData* skillData) = 0;
    /// Redraws the host after a skill left its slot.
    virtual void RefreshSkillSlots() = 0;
};

/// Filled with SetSkill, then opened; the parent window is refreshed when it closes. Acquire and slot changes are
/// reported at once, level-ups and mastery claims when the popup closes. Main thread only.
class UiLobbySkillPopupWindow : public UiPopupWindow<UiLobbySkillPopupWindow> {
public:
    /// The learned record (null while not learned), the skill's table id and its marks.
    void SetSkill(const NetSkillData* skillData, int32_t tableId, bool isAcquired, bool isEquiped, bool isFiltered);
    /// Shows the table row of `skillId` with the state SetSkill left.
    void SetSkillTableData(int32_t skillId);
    void SetParent(UiBaseWindow* parent) { _parentWindow = parent; }
    void Open() override;
    void Quit() override;

    void OnClickAcqire();
    void OnPointerDownEnhance();
    void OnPointerUpEnhance() { _isPressedEnhanceButton = false; }
    void OnClickEnhance();
    void OnClickEquipSkill();
    void OnClickUnequipSkill();
    /// Asks to claim a mastery step; on confirmation grants it and refreshes the step slots.
    void OnClickMasteryReward(MASTERY_LEVEL masteryType, int32_t skillIdx);

    int32_t CurrentSkillId() const { return _skillIdx; }
    int32_t SkillLevel() const { return _skillLevel; }
    int32_t EnhancedCount() const { return _enhancedCount; }
    bool IsPassive() const { return _isPassive; }
    UiMasterySlot* MasterySlot(size_t index) const { return _uiMasterySlots[index].Get(); }

protected:
    void OnCreate() override;

private:
    void RefreshSkillInfo();
    void RefreshMastery();
    void SetAcquireState(bool acquired);
    void SetEquipState(bool isEquiped, bool isPassive);
    void ShowCosts(const std::vector<struct Cost>* costs, bool showHeld);
    void AcquireSkill();
    /// One level-up; false (the hold ends) when the cap or the costs refuse it.
    bool EnhanceSkill();

    NetSkillData* _currentSkillData = nullptr;
    engine::Ref<UiBaseWindow> _parentWindow;
    int32_t _skillIdx = 0;
    int32_t _skillLevel = 0;
    int32_t _enhancedCount = 0;
    MASTERY_LEVEL _prevMasteryLevel = MASTERY_LEVEL::MAX;
    bool _isAcquired = false;
    bool _isEquiped = false;
    bool _isFiltered = false;
    bool _isPassive = false;
    bool _isPressedEnhanceButton = false;
    bool _isEnhanced = false;

    std::array<engine::Ref<UiMasterySlot>, 3> _uiMasterySlots;
    std::vector<engine::Ref<UiCostSlot>> _uiCostSlotInstances;

    engine::Ref<engine::Label> _textName;
    engine::Ref<engine::Label> _textKind;
    engine::Ref<engine::Label> _textWeapon;
    engine::Ref<engine::Label> _textDuration;
    engine::Ref<engine::Label> _textCooltime;
    engine::Ref<engine::Label> _textMp;
    engine::Ref<engine::Label> _textLevel;
    engine::Ref<engine::Label> _textMasteryLevel;
    engine::Ref<engine::Label> _textAcquireLevel;
    engine::Ref<engine::Label> _textMasteryStat;
    engine::Ref<engine::Label> _textCurrentDesc;
    engine::Ref<engine::Label> _textNextDesc;
    engine::Ref<engine::Label> _textEnhance;
    engine::Ref<engine::SceneObject> _durationGroup;
    engine::Ref<engine::SceneObject> _cooltimeGroup;
    engine::Ref<engine::SceneObject> _mpGroup;
    engine::Ref<engine::SceneObject> _currentDescGroup;
    engine::Ref<engine::SceneObject> _nextDescGroup;
    engine::Ref<engine::SceneObject> _costGroup;
    engine::Ref<engine::Image> _imageIcon;
    engine::Ref<engine::Slider> _sliderMastery;
    engine::Ref<engine::Button> _buttonEnhance;
    engine::Ref<engine::Button> _buttonAcquire;
    engine::Ref<engine::Button> _buttonEquip;
    engine::Ref<engine::Button> _buttonUnequip;
};
