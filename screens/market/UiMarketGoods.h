// The market's single listings: the listing line, the goods list popup that pages and buys them, the listing
// detail popup, and the sales collection tab with its lines.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "core/pools/IReuseUiPool.h"
#include "engine/base/Object.h"
#include "engine/ui/UiBehaviour.h"
#include "records/NetMailMarketData.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/framework/UiPopupWindow.h"

namespace engine {
class Button;
class Image;
class Label;
class LayoutGroup;
class ScrollRect;
class TemplateBuildContext;
class TemplateValue;
class Transform;
} // namespace engine
class NetBringSaleGold;
class NetBuyMarketGoods;
class NetGetMarketGoodsList;
class NetGetMyMarketGoodsSoldList;
class UiDockPannel;
class UiEnchantOptionText;
class UiPage;

/// One listing: icon, name, price, the option label and the button its screen binds.
class UiMarketGoodSlot : public engine::UiBehaviour, public IReuseUiPool {
public:
    using RemoveAction = std::function<void(int64_t)>;
    static constexpr std::string_view TRADE_COUNT_TEXT = "남은 거래가능 횟수 : ";
    static constexpr std::string_view TRADE_UNLIMITED_TEXT = "무한";

    virtual void SetInfo(const NetMarketData& listing, RemoveAction removeAction);
    engine::Button* GetButton() const { return _button.Get(); }
    const NetMarketData& CurrentMarketData() const { return _currentMarketData; }
    engine::Label* NameLabel() const { return _labelName.Get(); }
    engine::Label* PriceLabel() const { return _labelPrice.Get(); }
    engine::Label* OptionLabel() const { return _labelOption.Get(); }
    engine::Image* IconImage() const { return _imageIcon.Get(); }
    /// Back in the pool: no listeners on the button.
    void ClearSlot() override;

    /// Reads "imageIcon", "labelName", "labelPrice", "labelOption" and "button".
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    /// Icon, name and price by goods type; false for another goods type or a goods id without a table row.
    bool FillGoods(const NetMarketData& listing);

    engine::Ref<engine::Image> _imageIcon;
    engine::Ref<engine::Label> _labelName, _labelPrice, _labelOption;
    engine::Ref<engine::Button> _button;
    NetMarketData _currentMarketData;
    RemoveAction _removeAction;
};

/// A sold listing of the sales collection: the option label says whether the goods can still be enchanted.
class UiMarketPaymentGoodSlot : public UiMarketGoodSlot {
public:
    static constexpr std::string_view ENCHANTABLE_TEXT = "인첸트 가능";
    static constexpr std::string_view NOT_ENCHANTABLE_TEXT = "인첸트 불가능";

    void SetInfo(const NetMarketData& listing, RemoveAction removeAction) override;
    static bool IsEnchantable(const NetMarketData& listing);
};

/// Pages through the listings of one goods id and level, ten at a time, and buys one
/// (MainUiController::UiMarketGoodsListPopupWindow). "_pageHandler", "_scrollRect" (lines spawned into its
/// content) and "buttonClose".
class UiMarketGoodsListPopupWindow : public UiBaseWindow {
public:
    static constexpr std::string_view SLOT_NAME = "UiMarketGoodSlot";
    static constexpr int PER_PAGE_COUNT = 10;
    static constexpr std::string_view OWN_GOODS_TEXT = "자신이 등록한 물품은 구매할 수 없습니다.";
    static constexpr std::string_view BUY_QUESTION_TEXT = "물품을 구매하시겠습니까?";

    /// Stores the query; call it before Open.
    void SetGetListOption(int tableId, int level, int sortType);
    void Open() override;
    void Quit() override;
    void SendMarketGoodList(int page);
    void OnReceiveMarketGoodList(NetGetMarketGoodsList& reply);
    void OnChnagePage(int page);
    void AddMarketGoodSlot(const NetMarketData& listing);
    void RemoveSlot(int64_t serialCode);
    void ClearSlotList();
    void SendBuyMarketGoods(int64_t serialCode);
    void OnReceiveBuyGoodsList(NetBuyMarketGoods& reply);

    const std::map<int64_t, engine::Ref<UiMarketGoodSlot>>& Slots() const { return _slotInstances; }
    UiPage* PageHandler() const { return _pageHandler.Get(); }
    int CurrentTableId() const { return _currentTableId; }
    int CurrentLevel() const { return _currentLevel; }

protected:
    void OnCreate() override;

private:
    engine::Ref<UiPage> _pageHandler;
    engine::Ref<engine::ScrollRect> _scrollRect;
    std::map<int64_t, engine::Ref<UiMarketGoodSlot>> _slotInstances;
    int _currentTableId = -1;
    int _currentLevel = -1;
    int _currentSortType = -1;
};

/// One equipment listing in detail: stats (base plus enhancement), enchant options, price; no market screen
/// opens it (MainUiController::UiMarketGoodPopupWindow).
class UiMarketGoodPopupWindow : public UiPopupWindow<UiMarketGoodPopupWindow> {
public:
    static constexpr std::string_view TEXT_ABILITY_INSTANCE = "text_ability";
    static constexpr std::string_view TEXT_ENCHANT_INSTANCE = "UiEnchantOptionText";
    static constexpr size_t STAT_COUNT = 29;

    void SetEquipment(const NetMarketData& listing, UiMarketGoodSlot::RemoveAction removeAction);
    void RefreshEquipmentStatus();
    void RefreshEquipmentEnchant();
    void SetEquipState(bool equipped);
    void SetSellState();
    void SetBuyState();
    void SetParent(UiBaseWindow* parent) { _parentWindow = parent; }
    void Open() override;
    using UiPopupWindow::Open;
    void Quit() override;

    engine::Label* PriceLabel() const { return _textPrice.Get(); }
    engine::Label* BattlePointLabel() const { return _textBattlePoint.Get(); }
    const std::vector<engine::Ref<engine::Label>>& StatLines() const { return _textAbilities; }
    const std::vector<engine::Ref<UiEnchantOptionText>>& EnchantLines() const { return _enchantOptionTexts; }

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::Label> _textName, _textBattlePoint, _textEquipType, _textGrade, _textPrice;
    engine::Ref<engine::Transform> _statLayout, _enchantLayout;
    engine::Ref<engine::Image> _imageGrade, _imageIcon;
    engine::Ref<engine::Button> _buttonBuy, _buttonSell;
    std::array<int32_t, STAT_COUNT> _statusParam{};
    std::array<int32_t, STAT_COUNT> _statusEnhanceParam{};
    std::array<int32_t, 4> _enchantParam{};
    std::vector<int32_t> _currentStaus;
    std::vector<int32_t> _currentEnhacntStaus;
    std::vector<engine::Ref<engine::Label>> _textAbilities;
    std::vector<engine::Ref<UiEnchantOptionText>> _enchantOptionTexts;
    NetMarketData _currentEquipmentData;
    UiMarketGoodSlot::RemoveAction _removeAction;
    engine::Ref<UiBaseWindow> _parentWindow;
};

/// The sales collection tab (tab 2 of the town market window): "_layoutGroup" and "_dockPannel".
class UiMarketPaymentWindow : public UiBaseWindow {
public:
    static constexpr std::string_view SLOT_NAME = "UiMarketPaymentGoodSlot";
    static constexpr std::string_view COLLECT_QUESTION_FORMAT =
        "물품을 회수하시겠습니까? \n {0} 쿼렐 골드를 획득 할 수 있습니다.";

    void Open() override;
    void Quit() override;
    void RequestMarketPage();
    void OnReceiveMyGetMakretSoldList(NetGetMyMarketGoodsSoldList& reply);
    void SpawnMarketSold(const NetMarketData& listing);
    void OnClickBringSaleGold(const NetMarketData& listing);
    void SendBringSaleGold(int64_t serialCode);
    void OnBringSaleGold(NetBringSaleGold& reply);
    void Despawn(int64_t serialCode);
    void DespawnAll();

    const std::map<int64_t, engine::Ref<UiMarketPaymentGoodSlot>>& Slots() const { return _slotInstances; }

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::LayoutGroup> _layoutGroup;
    engine::Ref<UiDockPannel> _dockPannel;
    std::map<int64_t, engine::Ref<UiMarketPaymentGoodSlot>> _slotInstances;
};
