// The blacksmith: its window with the craft, enhance and upgrade tabs, and the enhance tab, which raises a piece
// by one level with a same-id material, decided on the client by the destiny table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "data/values/Cost.h"
#include "engine/base/Object.h"
#include "player/inventory/InventorySortHandler.h"
#include "records/NetBagData.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/framework/UiPopupWindow.h"

namespace engine {
class Button;
class Label;
class SceneObject;
} // namespace engine
class InventorySlotData;
class UiBaseMenuTab;
class UiCostSlot;
class UiDockPannel;
class UiInventoryEquipmentWindow;
class UiItemStateSlot;
class UiTownCraftWindow;
class UiTownEquipmentUpgradeWindow;

/// The enhance tab: a target and a material of the same table id from the docked equipment grid, the cost of the
/// target's next level, and the enhance, which changes the store at once and reports an EnhanceEquipment record.
class UiTownEquipmentEnhanceWindow : public UiBaseWindow {
public:
    enum class SLOT_TYPE : int32_t { TARGET = 0, SOURCE = 1, MAX = 2 };
    enum class ENHANCE_STEP : int32_t { NONE = 0, SELECETED = 1, MAX = 2 };
    static constexpr int32_t MAX_LEVEL = 5;
    static constexpr std::string_view TITLE = "대장장이";
    static constexpr std::string_view PICK_MAX_LEVEL = "5 레벨 이상으로 강화하실수 없습니다.";
    static constexpr std::string_view EQUIPPED_MATERIAL = "장착 중인 아이템은 재료로 사용할 수 없습니다.";
    static constexpr std::string_view SAME_ONLY = "같은 장비만 선택 가능합니다.";
    static constexpr std::string_view WARNING_TITLE = "경고";
    static constexpr std::string_view HIGHER_MATERIAL =
        "강화 재료 장비가 강화 하려는 장비보다 레벨이 높습니다.\n 재료로 사용하시겠습니까?";
    static constexpr std::string_view EMPTY_MATERIAL = "재료 장비가 비어있습니다.";
    static constexpr std::string_view ENHANCE_MAX_LEVEL = "5레벨 이상 강화하실 수 없습니다.";
    static constexpr std::string_view NOT_ENOUGH_COST = "비용이 부족합니다.";
    static constexpr std::string_view SUCCESS = "강화에 성공했습니다.";
    static constexpr std::string_view FAILURE = "강화에 실패했습니다.";

    /// Resets, pushes the red-gold header and docks the equipment grid (levels 0-4 pass its filter).
    void Open() override;
    using UiBaseWindow::Open;
    /// Base quit, then the grid is undocked and cleared.
    void Quit() override;

    /// The docked grid's tap handler.
    void OnItemSeleceted(InventorySlotData* data);
    void OnClickEnhnace() { Enhance(); }
    void OnRemoveTargetData();
    void OnRemoveSourceSlotData();

    ENHANCE_STEP CurrentStep() const { return _currentStep; }
    const NetBagData* TargetData() const { return _targetData; }
    const NetBagData* SourceData() const { return _sourceData; }
    const std::optional<std::vector<Cost>>& CurrentRequiredCost() const { return _currentRequiredCost; }
    InventorySortHandler& SortHandler() { return _sortHandler; }
    UiInventoryEquipmentWindow* InventoryWindow() const { return _inventoryWindow.Get(); }
    UiItemStateSlot* Slot(SLOT_TYPE type) const { return _slotInstances[static_cast<size_t>(type)].Get(); }
    engine::Button* EnhanceButton() const { return _enhanceButton.Get(); }
    UiCostSlot* CostSlot() const { return _costSlot.Get(); }
    engine::SceneObject* Hint() const { return _textInstance.Get(); }

protected:
    void OnCreate() override;

private:
    void ResetState();
    void SetTargetItem(InventorySlotData& data);
    void SetSourceItem(InventorySlotData& data);
    void SetSlotData(SLOT_TYPE type, InventorySlotData& data);
    void SetEquipCost(const NetBagData& data);
    void Enhance();
    void RefreshTargetSlot();
    void RefreshGrid();
    void SetStep(ENHANCE_STEP step);

    std::array<engine::Ref<UiItemStateSlot>, 2> _slotInstances;
    ENHANCE_STEP _currentStep = ENHANCE_STEP::MAX;
    NetBagData* _targetData = nullptr;
    NetBagData* _sourceData = nullptr;
    std::optional<std::vector<Cost>> _currentRequiredCost;
    InventorySortHandler _sortHandler;
    engine::Ref<UiInventoryEquipmentWindow> _inventoryWindow;
    int _clickDelegateId = -1;
    engine::Ref<UiDockPannel> _uiBridege;
    engine::Ref<engine::Button> _enhanceButton;
    engine::Ref<UiCostSlot> _costSlot;
    engine::Ref<engine::Label> _labelEnhanceCost;
    engine::Ref<engine::SceneObject> _textInstance;
};

/// What the town's blacksmith opens: the craft, enhance (shown on opening) and upgrade tabs.
class UiTownEquipmentWindow : public UiPopupWindow<UiTownEquipmentWindow> {
public:
    enum class TAB_TYPE : int32_t { CRAFT = 0, ENHANCE = 1, Upgrade = 2, MAX = 3 };

    /// Base open, the header with the blacksmith's title, then the enhance tab.
    void Open() override;
    using UiPopupWindow::Open;
    /// Base quit, then the open tab quits and is forgotten.
    void Quit() override;
    void SetGroupWindowTab(TAB_TYPE tab);
    void OnClickTabButton(int index) { SetGroupWindowTab(static_cast<TAB_TYPE>(index)); }

    TAB_TYPE CurrentTabType() const { return _currentTabType; }
    UiBaseWindow* CurrentWindow() const { return _currentWindow.Get(); }
    UiTownCraftWindow* CraftWindow() const { return _uiTownCraftWindow.Get(); }
    UiTownEquipmentEnhanceWindow* EnhanceWindow() const { return _uiTownEnhanceWindow.Get(); }
    UiTownEquipmentUpgradeWindow* UpgradeWindow() const { return _uiTownEquipmentUpgradeWindow.Get(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<UiBaseMenuTab> _tabCharacterMenu;
    engine::Ref<UiTownCraftWindow> _uiTownCraftWindow;
    engine::Ref<UiTownEquipmentEnhanceWindow> _uiTownEnhanceWindow;
    engine::Ref<UiTownEquipmentUpgradeWindow> _uiTownEquipmentUpgradeWindow;
    TAB_TYPE _currentTabType = TAB_TYPE::MAX;
    engine::Ref<UiBaseWindow> _currentWindow;
};
