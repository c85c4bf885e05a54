// UiShopBuyPopupWindow: one shop product with its price and the purchases left today, and its buy button.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/base/Object.h"
#include "ui/framework/UiPopupWindow.h"

namespace engine {
class Button;
class Image;
class Label;
class SceneObject;
class ScrollRect;
} // namespace engine
class UiCostSlot;

/// Stays open after a purchase; the shop window refreshes its remaining count.
class UiShopBuyPopupWindow : public UiPopupWindow<UiShopBuyPopupWindow> {
public:
    static constexpr std::string_view UNLIMITED_TEXT = "무제한";
    static constexpr std::string_view REMAIN_FORMAT = "{0} 회";
    static constexpr std::string_view CONFIRM_TEXT = "구매 하시겠습니까?";

    /// Fills the popup for a product and the player's bought count today. A product id without a row shows
    /// nothing new and disables the buy button.
    void SetShopProductId(int32_t tableId, int32_t buyCount);
    /// The purchases left and whether the button can buy.
    void RefreshRemainCount(int32_t buyCount);
    /// The price again; an enabled button stays enabled only while the player can pay.
    void RefreshEnough();
    /// Opens in front of its siblings with the description at the top.
    void Open() override;
    using UiPopupWindow::Open;
    /// Base quit, then the product is forgotten.
    void Quit() override;
    /// Asks "구매 하시겠습니까?" and on "구매" sends the purchase under the loading cover.
    void OnClickBuyButton();

    int32_t CachedTableId() const { return _cachedTableId; }
    engine::Button* BuyButton() const { return _buttonBuy.Get(); }
    engine::Label* RemainCountText() const { return _textRemainCount.Get(); }
    engine::Label* ItemNameText() const { return _textItemName.Get(); }
    engine::Label* AmountText() const { return _textAmount.Get(); }
    engine::SceneObject* AmountBadge() const { return _amountInstance.Get(); }
    engine::Label* DescriptionText() const { return _textItemDecription.Get(); }
    UiCostSlot* CostSlot() const { return _costSlot.Get(); }

protected:
    void OnCreate() override;

private:
    void Clear();

    int32_t _cachedTableId = -1;
    engine::Ref<engine::Image> _imageIcon;
    engine::Ref<engine::Image> _imageSlot;
    engine::Ref<engine::Label> _textItemName;
    engine::Ref<engine::SceneObject> _amountInstance;
    engine::Ref<engine::Label> _textAmount;
    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::Ref<engine::Label> _textItemDecription;
    engine::Ref<UiCostSlot> _costSlot;
    engine::Ref<engine::Button> _buttonBuy;
    engine::Ref<engine::Label> _textRemainCount;
};
