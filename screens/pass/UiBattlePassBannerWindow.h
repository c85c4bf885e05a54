// UiBattlePassBannerWindow and its step row: the single-track view of a paid-only event pass: a banner and
// quest-like step rows claimed one after another on the paid track.
#pragma once

#include <string_view>
#include <vector>

#include "data/values/Reward.h"
#include "engine/base/Object.h"
#include "engine/ui/UiBehaviour.h"
#include "player/battlepass/BattlePassManager.h"
#include "ui/framework/UiBaseWindow.h"

namespace engine {
class Button;
class Image;
class Label;
class ScrollRect;
class SceneObject;
class SpawnPool;
class TemplateBuildContext;
class TemplateValue;
class Transform;
} // namespace engine
class UiItemSlot;

/// One step row (template "UiBattlePassSingleSlot"): "lbTitle", "lbTargetValue", "itemSlot" (the reward icon's
/// parent), "button" and "slotInstances" (NONE, NORMAL, REWARDED).
class UiBattlePassSingleSlot : public engine::UiBehaviour {
public:
    enum class SLOT_STATE : int32_t { NONE = 0, NORMAL = 1, REWARDED = 2 };

    void SetTitle(std::string_view title);
    /// Replaces the reward icon.
    void SetItem(const Reward& reward);
    void SetTargetValue(int current, int target);
    void SetState(SLOT_STATE state);
    void ClearItem();
    engine::Button* GetButton() const { return _button.Get(); }
    SLOT_STATE CurrentSlotState() const { return _state; }
    std::string Title() const;
    std::string TargetText() const;

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::Label> _lbTitle;
    engine::Ref<engine::Label> _lbTargetValue;
    engine::Ref<engine::Transform> _itemSlot;
    engine::Ref<engine::Button> _button;
    std::vector<engine::Ref<engine::SceneObject>> _slotInstances;
    std::vector<engine::Ref<UiItemSlot>> _icons;
    SLOT_STATE _state = SLOT_STATE::NONE;
};

/// Its template carries "bannerImage", "bannerText", the list "scrollRect" and "buttonAllReceive".
class UiBattlePassBannerWindow : public UiBaseWindow {
public:
    static constexpr std::string_view SINGLE_SLOT_NAME = "UiBattlePassSingleSlot";

    /// Remembers the pass and its kind; nothing for a pass of no known kind.
    void SetBattlePassData(int passId);
    /// Fills the banner and the rows.
    void Open() override;
    using UiBaseWindow::Open;
    /// Forgets the claimed steps.
    void Quit() override;
    void RefreshWindow() override { Refresh(); }
    void Refresh();
    /// Claims the paid track's next step, whichever row's button was pressed.
    void OnClickReceiveButton();
    void OnClickAllReceiveButton();

    int PassId() const { return _currentSeasonIdx; }
    /// The rows in list order with their step numbers.
    const std::vector<std::pair<int, engine::Ref<UiBattlePassSingleSlot>>>& Rows() const { return _slotInstances; }
    std::string BannerText() const;
    std::string BannerSprite() const;

protected:
    void OnCreate() override;

private:
    void RefreshBanner();
    void RefreshSlotList();

    int _currentSeasonIdx = -1;
    BATTLE_PASS_TYPE _currentBattlePassType = BATTLE_PASS_TYPE::MAX;
    int _currentReceiveFreeStep = -1;
    int _currentReceivePayStep = -1;
    std::vector<std::pair<int, engine::Ref<UiBattlePassSingleSlot>>> _slotInstances;
    engine::Ref<engine::Image> _bannerImage;
    engine::Ref<engine::Label> _bannerText;
    engine::Ref<engine::SpawnPool> _spawnPool;
    engine::Ref<engine::ScrollRect> _scrollRect;
};
