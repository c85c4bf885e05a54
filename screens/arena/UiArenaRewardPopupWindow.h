// UiArenaRewardPopupWindow and its band row: the arena's daily rewards, one row per band of ranks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/values/Reward.h"
#include "engine/base/Object.h"
#include "engine/ui/UiBehaviour.h"
#include "ui/framework/UiBaseWindow.h"

namespace engine {
class Label;
class ScrollRect;
class SpawnPool;
class TemplateBuildContext;
class TemplateValue;
class Transform;
} // namespace engine
class UiItemSlot;

/// One band (template "UiArenaRewardSlot"): "textRank" and the icons' parent "layoutGroup".
class UiArenaRewardSlot : public engine::UiBehaviour {
public:
    static constexpr std::string_view RANK_FORMAT = "{0} ~ {1} 위";
    void SetReward(int startRank, int endRank, const std::vector<Reward>& rewards);
    void ClearRewards();
    std::string RankText() const;
    size_t IconCount() const { return _uiItemSlots.size(); }

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::Label> _textRank;
    engine::Ref<engine::Transform> _layoutGroup;
    std::vector<engine::Ref<UiItemSlot>> _uiItemSlots;
};

/// Its template carries the list "scrollRect" and "buttonClose".
class UiArenaRewardPopupWindow : public UiBaseWindow {
public:
    static constexpr std::string_view REWARD_SLOT_NAME = "UiArenaRewardSlot";
    /// Builds the bands from the table and moves the list back to its start.
    void Open() override;
    using UiBaseWindow::Open;
    /// Returns every band and its icons.
    void Quit() override;
    const std::vector<engine::Ref<UiArenaRewardSlot>>& Rows() const { return _rewardSlotInstances; }

protected:
    void OnCreate() override;

private:
    void SetDailyRewardList();
    void ClearRows();

    std::vector<engine::Ref<UiArenaRewardSlot>> _rewardSlotInstances;
    engine::Ref<engine::SpawnPool> _spawnPool;
    engine::Ref<engine::ScrollRect> _scrollRect;
};
