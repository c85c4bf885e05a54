// UiLobbyLevelUpRewardPopupWindow and UiLevelUpRewardSlot: the level-up popup and its rows of raised caps.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/ui/UiBehaviour.h"
#include "ui/framework/UiPopupWindow.h"

namespace engine {
class Button;
class Label;
class RectTransform;
class SpawnPool;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine
class UiStatConsole;

/// One row (template "UiLevelUpRewardSlot": "textDescription", "textResult").
class UiLevelUpRewardSlot : public engine::UiBehaviour {
public:
    void SetRewardInfo(std::string_view description, std::string_view result);
    std::string_view Description() const;
    std::string_view Result() const;

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::Label> textDescription;
    engine::Ref<engine::Label> textResult;
};

/// Its template carries "verticalRewardInventory", "textTitleCurrLevel", "textPrevLevel", "textCurrentLevel",
/// "statConsole", "statConsoleButton" (bound to OnClickStat) and "buttonOk"; rows come from its own pool.
class UiLobbyLevelUpRewardPopupWindow : public UiPopupWindow<UiLobbyLevelUpRewardPopupWindow> {
public:
    static constexpr std::string_view UI_REWARD_SLOT_NAME = "UiLevelUpRewardSlot";
    /// Caps above this are not shown.
    static constexpr int32_t MAX_LIMIT_LEVEL = 100;

    /// Base open; the stat button shows and the console hides.
    void Open() override;
    using UiPopupWindow::Open;
    /// Base quit; the rows go, so an earlier level-up's rows never show under a new title.
    void Quit() override;
    void SetLevelUp(int32_t prevLevel, int32_t currentLevel);
    void SetStatPoint(int32_t point);
    void SetAddIdleTime(int32_t hour);
    void SetLimitSkillLevel(int32_t level);
    void SetLimitEquipmentLevel(int32_t level);
    void SetLimitQuickBattleCount(int32_t count);
    /// The rows of a level-up from `prevLevel` to `currentLevel` with `statPoint` points gained: every fifth level
    /// the idle time, the caps and the quick battles, then the stat points.
    void FillLevelUp(int32_t prevLevel, int32_t currentLevel, int32_t statPoint);
    UiLevelUpRewardSlot* CreateLevelUpRewardSlot();
    void ClearLevelUpRewardSlot();
    /// Shows and resets the stat console (whose close quits the popup) in place of the rows.
    void OnClickStat();

    const std::vector<engine::Ref<UiLevelUpRewardSlot>>& RewardSlots() const { return rewardSlots; }

protected:
    void OnCreate() override;

private:
    void AddRow(std::string_view description, std::string_view result);

    engine::Ref<engine::SpawnPool> spawnPool;
    engine::Ref<engine::RectTransform> verticalRewardInventory;
    engine::Ref<engine::Label> textTitleCurrLevel;
    engine::Ref<engine::Label> textPrevLevel;
    engine::Ref<engine::Label> textCurrentLevel;
    engine::Ref<UiStatConsole> statConsole;
    engine::Ref<engine::Button> statConsoleButton;
    std::vector<engine::Ref<UiLevelUpRewardSlot>> rewardSlots;
};
