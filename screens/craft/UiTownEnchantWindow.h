// The alchemist: its window with the potion, bless and equipment mix tabs, and the potion tab, which levels the two
// potion skills up on the client and reports the upgrades when it closes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiBehaviour.h"
#include "ui/framework/UiBaseWindow.h"

namespace engine {
class Button;
class Image;
class Label;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine
class UiBaseMenuTab;
class UiCostSlot;
class UiTownBlessEquipmentWindow;
class UITownEquipmentMixWindow;

/// One potion: its icon, name, level, the effect now and at the next level, the price and the upgrade button.
class UiPotionSlot : public engine::UiBehaviour {
public:
    enum class STATE_TYPE : int32_t { NORMAL = 0, COMPLETE = 1, MAX = 2 };
    static constexpr std::string_view LEVEL_FORMAT = "Lv. {0}";

    /// Fills the slot from the skill row at `level`; `isUpgradable` shows the next level and its price, else the
    /// complete state. A next level without a price row shows no price and disables the button.
    void InitilizeSkillInfo(int32_t attr_skillId, int32_t level, bool isUpgradable);
    void SetState(STATE_TYPE type);
    void SetButtonText(std::string_view text);
    engine::Button* GetButton() const { return _enhanceButton.Get(); }

    STATE_TYPE CurrentState() const { return _currentType; }
    engine::Label* LevelLabel() const { return _lbSkilLevel.Get(); }
    engine::Label* NameLabel() const { return _lbSkillDescription.Get(); }
    engine::Label* CurrentDescription() const { return _lbCurrentPotionDescription.Get(); }
    engine::Label* UpgradeDescription() const { return _lbSkillUpgradeDescription.Get(); }
    UiCostSlot* CostSlot() const { return _uiCostSlot.Get(); }

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    STATE_TYPE _currentType = STATE_TYPE::MAX;
    engine::Ref<engine::Image> _imageSkill;
    engine::Ref<engine::Label> _lbSkilLevel;
    engine::Ref<engine::Label> _lbSkillDescription;
    engine::Ref<engine::Label> _lbCurrentPotionDescription;
    engine::Ref<engine::Label> _lbSkillUpgradeDescription;
    engine::Ref<engine::Label> _lbButtonText;
    engine::Ref<engine::Button> _enhanceButton;
    engine::Ref<UiCostSlot> _uiCostSlot;
    std::vector<engine::Ref<engine::SceneObject>> _completeInstances;
    std::vector<engine::Ref<engine::SceneObject>> _normalInstances;
};

/// The potion tab: skills 1000 (HP) and 1100 (MP) up to the highest level the price table holds, one level a tap
/// or repeatedly while held; one EnhanceSkill record per upgraded potion when the tab closes.
class UiTownEnchantPotionWindow : public UiBaseWindow {
public:
    enum class POTION_TYPE : int32_t { HP = 0, MP = 1, MAX = 2 };
    struct POTION_UPGRADE_DATA {
        int32_t SkillId = 0;
        int32_t MaxEnhancedLevel = 0;
        int32_t EnhanceCount = 0;
    };
    static constexpr int32_t HP_SKILL = 1000;
    static constexpr int32_t MP_SKILL = 1100;
    static constexpr std::string_view TITLE = "연금술사";
    static constexpr std::string_view NOT_ENOUGH_COST = "비용이 부족합니다.";
    static constexpr std::string_view REPEATING = "강화중";

    void Open() override;
    using UiBaseWindow::Open;
    /// Base quit, the hold ends, and the upgrades made since opening are recorded.
    void Quit() override;

    void OnPointerDownHPPotion() { PressEnhanceButton(POTION_TYPE::HP); }
    void OnPointerDownMPPotion() { PressEnhanceButton(POTION_TYPE::MP); }
    void OnPointerUpEnhance() { _isProcessUpgrade = false; }
    void OnClickUpgradeHpPotion() { if (!_isEnhanced) UpgradePotion(POTION_TYPE::HP); }
    void OnClickUpgradeMpPotion() { if (!_isEnhanced) UpgradePotion(POTION_TYPE::MP); }

    const POTION_UPGRADE_DATA& UpgradeData(POTION_TYPE type) const { return _potionEnhanceCount[static_cast<size_t>(type)]; }
    UiPotionSlot* Slot(POTION_TYPE type) const { return _skillSlotInstances[static_cast<size_t>(type)].Get(); }
    bool IsProcessUpgrade() const { return _isProcessUpgrade; }

protected:
    void OnCreate() override;

private:
    void InitializePotionData();
    void RefreshPositionInfo();
    void UpgradePotion(POTION_TYPE type);
    void PressEnhanceButton(POTION_TYPE type);

    std::array<engine::Ref<UiPotionSlot>, 2> _skillSlotInstances;
    std::array<POTION_UPGRADE_DATA, 2> _potionEnhanceCount{};
    bool _isProcessUpgrade = false;
    bool _isEnhanced = false;
    /// Counts the presses, so a hold's repeat started by an earlier press stops answering.
    uint64_t _pressCount = 0;
};

/// What the town's alchemist opens: the potion (shown on opening), bless and equipment mix tabs.
class UiTownEnchantWindow : public UiBaseWindow {
public:
    enum class TAB_TYPE : int32_t { POTION = 0, ENCHANT = 1, MIX = 2, MAX = 3 };

    void Open() override;
    using UiBaseWindow::Open;
    void Quit() override;
    void SetGroupWindowTab(TAB_TYPE tab);
    void OnClickTabButton(int index) { SetGroupWindowTab(static_cast<TAB_TYPE>(index)); }

    /// The bless tab, which the bless reply is handed to.
    ::UiTownBlessEquipmentWindow* UiTownBlessEquipmentWindow() const { return _uiTownBlessEquipmentWindow.Get(); }
    UiTownEnchantPotionWindow* PotionWindow() const { return _uiTownEnchantPotionWindow.Get(); }
    UITownEquipmentMixWindow* MixWindow() const { return _uiTownEquipmentMixWindow.Get(); }
    TAB_TYPE CurrentTabType() const { return _currentTabType; }
    UiBaseWindow* CurrentWindow() const { return _currentWindow.Get(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<UiBaseMenuTab> _tabCharacterMenu;
    engine::Ref<UiTownEnchantPotionWindow> _uiTownEnchantPotionWindow;
    engine::Ref<::UiTownBlessEquipmentWindow> _uiTownBlessEquipmentWindow;
    engine::Ref<UITownEquipmentMixWindow> _uiTownEquipmentMixWindow;
    TAB_TYPE _currentTabType = TAB_TYPE::MAX;
    engine::Ref<UiBaseWindow> _currentWindow;
};
