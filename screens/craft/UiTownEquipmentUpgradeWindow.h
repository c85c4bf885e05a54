// The blacksmith's upgrade tab: a piece at enhance level 5 becomes a piece of the next grade, decided by the server.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "data/values/Cost.h"
#include "engine/base/Object.h"
#include "player/inventory/InventorySortHandler.h"
#include "ui/framework/UiBaseWindow.h"

namespace engine {
class Button;
class SceneObject;
} // namespace engine
class InventorySlotData;
class NetUpgradeEquipment;
class UiCostSlot;
class UiDockPannel;
class UiInventoryEquipmentWindow;
class UiItemExpectSlot;
class UiItemStateSlot;
struct NetBagData;

/// One chosen piece, its price and the request; the reply's objects and properties go to the store, its inserted
/// pieces to the reward popup. The tab owns its request object for its whole life.
class UiTownEquipmentUpgradeWindow : public UiBaseWindow {
public:
    static constexpr std::string_view MAX_GRADE = "최대 등급은 진화가 불가능합니다.";
    static constexpr std::string_view LEVEL_5_ONLY = "강화 레벨이 5인 장비만 진화가 가능합니다.";
    static constexpr std::string_view NO_UPGRADE = " 해당 아이템은 초월 할 수 없습니다.";
    static constexpr std::string_view NOT_ENOUGH_COST = "비용이 부족합니다.";

    /// Filters levels below 5 and grades 5-6, pushes the header, docks the grid and empties the tab.
    void Open() override;
    using UiBaseWindow::Open;
    void Quit() override;

    void OnClickInventorySlot(InventorySlotData* slotData);
    void OnClickUpgrade();
    /// The reply (or the failure the client made): applied on OK; the tab empties in every case.
    void OnReceiveUpgradeEquipment(NetUpgradeEquipment& netUpgradeEquipmentHandler);
    void ClearData();

    const NetBagData* TargetBagData() const { return _targetBagData; }
    bool IsProcessUpgrade() const { return _isProcessUpgrade; }
    InventorySortHandler& SortHandler() { return _sortHandler; }
    UiInventoryEquipmentWindow* InventoryWindow() const { return _inventoryWindow.Get(); }
    UiItemStateSlot* TargetSlot() const { return _targetSlotInstance.Get(); }
    UiItemExpectSlot* ExpectSlot() const { return _uiItemExpectSlot.Get(); }
    UiCostSlot* CostSlot() const { return _uiCostSlot.Get(); }
    engine::Button* UpgradeButton() const { return _buttonInstance.Get(); }
    engine::SceneObject* Hint() const { return _textInstance.Get(); }

protected:
    void OnCreate() override;

private:
    void SetTargetItem(InventorySlotData& equipmentData);
    void Upgrade();

    const NetBagData* _targetBagData = nullptr;
    bool _isProcessUpgrade = false;
    std::optional<std::vector<Cost>> _currnetCost;
    NetUpgradeEquipment* _netUpgradeHandler = nullptr;
    InventorySortHandler _sortHandler;
    engine::Ref<UiInventoryEquipmentWindow> _inventoryWindow;
    engine::Ref<UiItemStateSlot> _targetSlotInstance;
    engine::Ref<UiItemExpectSlot> _uiItemExpectSlot;
    engine::Ref<UiCostSlot> _uiCostSlot;
    engine::Ref<engine::Button> _buttonInstance;
    engine::Ref<UiDockPannel> _dockPannel;
    engine::Ref<engine::SceneObject> _textInstance;
};
