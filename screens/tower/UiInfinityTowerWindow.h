// UiInfinityTowerWindow and its floor list: every floor in reverse table order, the current floor's name and
// rewards, and the try that starts the current floor's battle.
#pragma once

#include <string_view>
#include <vector>

#include "data/tables/StageTables.h"
#include "data/tables/TableManager.h"
#include "engine/base/Object.h"
#include "engine/pool/SpawnTemplate.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/widgets/BaseCellController.h"
#include "ui/widgets/BaseCellView.h"
#include "ui/widgets/UiBaseCellData.h"

namespace engine {
class Label;
class LayoutGroup;
class SceneObject;
} // namespace engine
class UiItemSlot;
struct Reward;

/// One floor of the list.
class UiInfinityTowerCellData : public UiBaseCellData {
public:
    const InfiniteTowerTable::InfiniteTowerData* TowerData = nullptr;
    void SetTowerData(const InfiniteTowerTable::InfiniteTowerData* data) { TowerData = data; }
    void ClearData() override { TowerData = nullptr; }
};

/// A floor row: "{0} 층" and one of three state objects (below, at or above the current floor).
class UiInfinityTowerCellView : public BaseCellView {
public:
    enum class STATE_TYPE : int { LOWER = 0, CURRENT = 1, HIGH = 2 };
    static constexpr std::string_view FLOOR_FORMAT = "{0} 층";

    void SetData(UiInfinityTowerCellData* data) { _cachedTowerCellData = data; }
    /// The floor text and the state against the player's current floor.
    void RefreshCellView() override;
    /// Exactly the state object of `state` is active.
    void SetState(int state);
    void ResetView() override { _cachedTowerCellData = nullptr; }
    STATE_TYPE State() const { return _state; }
    engine::Label* FloorText() const { return _textFloor.Get(); }

    /// Reads "_textFloor" and "_stateInetances" (three node names, in STATE_TYPE order).
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::Label> _textFloor;
    std::vector<engine::Ref<engine::SceneObject>> _stateInetances;
    UiInfinityTowerCellData* _cachedTowerCellData = nullptr;
    STATE_TYPE _state = STATE_TYPE::LOWER;
};

/// The floor list's controller: one row view per floor, from the template node "_uiInfinityCellView".
class UiInfinityTowerCellController : public BaseCellController {
public:
    /// Appends a pooled entry for `data`, sized to the default cell size.
    void AddCellData(const InfiniteTowerTable::InfiniteTowerData* data);
    /// Centres the entry of `dataIndex`, clamped into the list, in a two-second eased scroll.
    void JumpToIndex(int dataIndex);
    engine::RecyclingCellView* SetCellView(int dataIndex) override;
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context) override;

private:
    engine::SpawnTemplatePtr _uiInfinityCellView;
};

/// A header window (MainUiController::UiInfinityTowerWindow). Its template carries the list "controller",
/// "textFloor", "textBattlePoint", the reward layout "itemSlotLayout" and the try button "buttonTry".
class UiInfinityTowerWindow : public UiBaseWindow {
public:
    static constexpr std::string_view TITLE = "무한의 탑";
    static constexpr std::string_view TOP_FLOOR_TEXT = "최상층에서는 더 이상 진행 할 수 없습니다.";
    static constexpr std::string_view ITEM_SLOT_NAME = "UiItemSlot";

    /// Base open, the header with no resources, the floor list rebuilt at its lowest floors, then Refresh.
    void Open() override;
    /// Every table row, last row first.
    void InitializeCellData();
    /// Scrolls to the current floor, refreshes the rows and shows the floor's name and rewards.
    void Refresh();
    /// The floor's name and rewards; a floor without a row leaves the window as it was.
    void SetTowerFloor(int floor);
    void SetRewards(const std::vector<Reward>& rewards);
    void AddItemSlot(const Reward& reward);
    void ClearSlotInstance();
    /// Refused on the top floor; otherwise counts the try, sets up the floor's battle and opens the battle screen.
    void OnClickTryInfinity();

    UiInfinityTowerCellController* Controller() const { return _controller.Get(); }
    engine::Label* FloorText() const { return _textFloor.Get(); }
    engine::Label* BattlePointText() const { return _textBattlePoint.Get(); }
    const std::vector<engine::Ref<UiItemSlot>>& RewardSlots() const { return _slotInstances; }
    /// The data index Refresh last scrolled to (after clamping).
    int LastJumpIndex() const { return _lastJumpIndex; }

protected:
    void OnCreate() override;

private:
    engine::Ref<UiInfinityTowerCellController> _controller;
    engine::Ref<engine::Label> _textFloor;
    engine::Ref<engine::Label> _textBattlePoint;
    engine::Ref<engine::LayoutGroup> _itemSlotLayout;
    std::vector<engine::Ref<UiItemSlot>> _slotInstances;
    int _lastJumpIndex = -1;
};
