// The in-game shop: UiTownShopWindow with its four tab windows, each a grid of product slots over the tab's stock
// model, and the grid's cells and slots.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "data/tables/TableEnums.h"
#include "data/values/Cost.h"
#include "data/values/Reward.h"
#include "engine/base/Object.h"
#include "player/shop/ShopHandler.h"
#include "records/NetInfoRecords.h"
#include "screens/lobby/HeaderData.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/widgets/BaseGridCellController.h"
#include "ui/widgets/UiBaseCellData.h"
#include "ui/widgets/UiItemSlot.h"

namespace engine {
class Label;
class SceneObject;
} // namespace engine
class NetGetSoldCount;
class ShopData;
class UiBaseMenuTab;
class UiCostSlot;

/// One product of a grid: its first reward and first cost, sale, bought count and whether it can be bought.
class UiShopCellData : public UiBaseCellData {
public:
    int32_t TableId = 0;
    std::string ItemName;
    ::Reward Reward;
    ::Cost Cost;
    int32_t SalePercent = 0;
    int32_t BuyCount = 0;
    bool isAvailable = false;
    /// Clears everything but the id and the name.
    void ClearData() override;
};

/// A product slot: the item slot with a sale badge, a price and a normal or sold-out look.
class UiShopItemSlot : public UiItemSlot {
public:
    static constexpr std::string_view TEMPLATE_NAME = "UiShopItemSlot";
    enum class STATE_TYPE : int32_t { NORMAL = 0, SOLDOUT = 1, MAX = 2 };

    /// 0 hides the badge; otherwise it shows "{0} %".
    void SetSalePercent(int32_t percent);
    void SetAvailable(bool available) { SetState(available ? STATE_TYPE::NORMAL : STATE_TYPE::SOLDOUT); }
    void SetCost(const Cost& cost);
    using UiItemSlot::SetState;
    void SetState(STATE_TYPE type);
    /// The state whose object is active; MAX when none is.
    STATE_TYPE CurrentState() const;
    engine::Label* SaleText() const { return _lbSalePercent.Get(); }
    engine::SceneObject* SaleBadge() const { return _saleInstance.Get(); }
    UiCostSlot* CostSlot() const { return _costSlot.Get(); }

    /// The item slot's settings and "saleInstance", "lbSalePercent", "costSlot", "stateInstances" (two).
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::SceneObject> _saleInstance;
    engine::Ref<engine::Label> _lbSalePercent;
    engine::Ref<UiCostSlot> _costSlot;
    std::vector<engine::Ref<engine::SceneObject>> _stateInstances;
};

/// The grid of a shop tab: rows of product slots, the last row padded with empty slots.
class UiShopGridController : public BaseGridCellController {
public:
    static constexpr std::string_view EMPTY_SLOT_NAME = "UiEmptySlot";
    static constexpr std::string_view SOLD_OUT_TEXT = "구입 할 수 없습니다.";
    /// A buy callback: (shop product id, bought count).
    using BuyProduct = std::function<void(int32_t, int32_t)>;

    /// Adds a buy callback; returns its id for RemoveBuyEvent.
    int AddBuyEvent(BuyProduct callback);
    void RemoveBuyEvent(int id);
    /// One product from its stock entry; a product id without a row is logged and skipped.
    void AddCellData(const ShopData& data);
    float GetCellSize(int dataIndex) override;
    engine::RecyclingCellView* SetCellView(int dataIndex) override;
    void OnCellViewWillRecycle(engine::RecyclingCellView& view) override;

    /// The product slots of the rows on show, in order.
    std::vector<UiShopItemSlot*> ShownSlots() const;
    /// The filler slots of the rows on show.
    size_t ShownFillers() const;

private:
    void SpawnGridSlot(const UiShopCellData& data, engine::Transform& parent, UiCellGridGroup& row);

    std::vector<std::pair<int, BuyProduct>> _buyCB;
    int _nextBuyId = 1;
    std::vector<engine::Ref<UiCellGridGroup>> _rows;
};

/// What tells the four shop tabs apart.
struct ShopTabDef {
    SHOP_TYPE shopType = SHOP_TYPE::ITEM;
    /// None: the tab leaves the header as it is.
    std::optional<RESOURCE_COIN_FLAG> header;
};

/// One tab of the shop: its stock model and its grid.
class UiShopTabWindow : public UiBaseWindow {
public:
    static constexpr std::string_view TITLE = "일일 상점";

    explicit UiShopTabWindow(ShopTabDef def) : _def(def) {}

    /// Base open, the tab's header, an empty grid, and the buy popup as the grid's buy action.
    void Open() override;
    using UiBaseWindow::Open;
    void Quit() override;
    /// Brings the stock model up to date (rebuilt on a new UTC day or a new cleared stage), applies the bought
    /// counts and fills the grid.
    void SetItemCount(const std::vector<NetIntPairInfo>& soldCountList);
    void RefreshItem();
    /// Counts one more purchase of the product and fills the grid again.
    void SetBuyProduct(int32_t index);
    /// The grid's buy action: the buy popup for the product.
    void SendButProduct(int32_t tableId, int32_t buyCount);

    UiShopGridController* Grid() const { return _shopGridController.Get(); }
    const ShopHandler& Handler() const { return *_shopHandler; }

protected:
    void OnCreate() override;

private:
    ShopTabDef _def;
    engine::Ref<UiShopGridController> _shopGridController;
    std::unique_ptr<ShopHandler> _shopHandler = std::make_unique<ShopHandler>();
    int _buyEvent = 0;
};

class UiShopGoldWindow final : public UiShopTabWindow {
public:
    UiShopGoldWindow() : UiShopTabWindow({SHOP_TYPE::CRING, RESOURCE_COIN_FLAG::ARENA_TOKEN}) {}
};
class UiShopDiamondWindow final : public UiShopTabWindow {
public:
    UiShopDiamondWindow() : UiShopTabWindow({SHOP_TYPE::DIAMOND, RESOURCE_COIN_FLAG::MILEAGE_TOKEN}) {}
};
class UiShopItemWindow final : public UiShopTabWindow {
public:
    UiShopItemWindow() : UiShopTabWindow({SHOP_TYPE::ITEM, RESOURCE_COIN_FLAG::RED_GOLD | RESOURCE_COIN_FLAG::DIAMOND}) {}
};
class UiShopPackageWindow final : public UiShopTabWindow {
public:
    UiShopPackageWindow() : UiShopTabWindow({SHOP_TYPE::PACKAGE, std::nullopt}) {}
};

/// What the town's merchant opens: the bought counts first, then the item tab.
class UiTownShopWindow : public UiBaseWindow {
public:
    enum class TAB_TYPE : int32_t { ARENA = 0, MAILEAGE = 1, ITEM = 2, PACKAGE = 3, MAX = 4 };

    /// Base open, the loading cover, and the request for the bought counts.
    void Open() override;
    using UiBaseWindow::Open;
    void Quit() override;
    void SendGetBuyCount();
    /// Closes the cover whatever the answer; on OK keeps the counts and opens the item tab.
    void OnReceiveGetSoldCount(NetGetSoldCount& handler);
    void SetGroupWindowTab(TAB_TYPE tab);
    void OnClickTabButton(int index) { SetGroupWindowTab(static_cast<TAB_TYPE>(index)); }
    /// A purchase the server accepted: the count, the buy popup's remaining count and the shown tab's grid.
    void OnReceiveBuy(int32_t productIndex);
    /// Opens the diamond window with its daily free diamond.
    void OnClickFreeDiamond();

    TAB_TYPE CurrentTabType() const { return _currentTabType; }
    UiShopTabWindow* CurrentWindow() const;
    UiShopTabWindow* TabWindow(TAB_TYPE tab) const;
    const std::vector<NetIntPairInfo>& SoldCountList() const { return _soldCountList; }

protected:
    void OnCreate() override;

private:
    engine::Ref<UiShopGoldWindow> _uiShopGoldWindow;
    engine::Ref<UiShopDiamondWindow> _uiShopDiamondWindow;
    engine::Ref<UiShopItemWindow> _uiShopItemWindow;
    engine::Ref<UiShopPackageWindow> _uiShopPackageWindow;
    engine::Ref<UiBaseMenuTab> _uiBaseMenuTab;
    TAB_TYPE _currentTabType = TAB_TYPE::MAX;
    engine::Ref<UiBaseWindow> _currentWindow;
    std::vector<NetIntPairInfo> _soldCountList;
};
