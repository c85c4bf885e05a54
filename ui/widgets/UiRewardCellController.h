// UiRewardCellController and its parts: a recycling list of rewards in rows of cells, for window templates.
#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "data/enums/RewardType.h"
#include "engine/base/Object.h"
#include "engine/pool/Fwd.h"
#include "engine/ui/UiBehaviour.h"
#include "ui/widgets/BaseCellController.h"
#include "ui/widgets/BaseCellView.h"

namespace engine {
class TemplateBuildContext;
class TemplateValue;
class Transform;
} // namespace engine

/// One reward of the list: its kind, table index and count.
class UiRewardCellData : public UiBaseCellData {
public:
    UiRewardCellData() = default;
    UiRewardCellData(REWARD_TYPE type, int32_t rewardIdx, int32_t count)
        : RewardType(type), RewardIdx(rewardIdx), RewardCount(count) {}

    REWARD_TYPE RewardType = REWARD_TYPE::NONE;
    int32_t RewardIdx = 0;
    int32_t RewardCount = 0;

    /// No reward, and the smallest integer in both numbers, so a stale entry is never read as a real one.
    void ClearData() override {
        RewardType = REWARD_TYPE::NONE;
        RewardIdx = INT32_MIN;
        RewardCount = INT32_MIN;
    }
};

/// The rows of a reward list come from the row template `uiMultipleCellGroup`, a UiCellGridGroup. The screen that
/// lists rewards adds the entries and fills the rows; the controller only reloads the list and hands out rows.
class UiRewardCellController : public BaseCellController {
public:
    /// Reloads the list from its start with the entries added so far.
    void SetDataInfos();
    /// A row from the row template; none when that template makes no UiCellGridGroup.
    engine::RecyclingCellView* SetCellView(int dataIndex) override;
    /// Base settings and "uiMultipleCellGroup" (a template node of this template).
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context) override;

    /// The row template.
    engine::SpawnTemplatePtr uiMultipleCellGroup;

protected:
    void OnStart() override;
};

/// A cell holding several item objects, made with the cell.
class UiMultipleCellGroup : public BaseCellView {
public:
    /// The item objects of this cell, in order.
    std::vector<engine::Ref<engine::Transform>> BaseCellItemInstances;

    int GetCellGroupCount() const { return static_cast<int>(BaseCellItemInstances.size()); }
    /// Fills nothing: the screen that uses the group fills its items.
    template <class T>
    void SetItemInfo(const std::vector<T>& itemInfos, int startIndex, int perCellCount) {
        (void)itemInfos;
        (void)startIndex;
        (void)perCellCount;
    }
};

/// One reward item of a cell; the screen that uses it shows the reward.
class UiRewardItemCellView : public engine::UiBehaviour {
public:
    /// Shows nothing by itself.
    template <class T>
    void SetView(const T& info) {
        (void)info;
    }
    /// Changes nothing by itself.
    void SetViewActive(bool active) { (void)active; }
};
