// The buy popup's product, remaining count, price check and purchase.
#include "screens/shop/UiShopBuyPopupWindow.h"

#include <string>

#include "data/tables/Tables.h"
#include "data/tables/TableUtil.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "player/extensions/ExtensionsText.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiCostSlot.h"

namespace {

// Passing no sprite writes an empty name; Clear uses this to drop the icon and frame of the
// product just closed.
void SetSprite(engine::Image* image, const std::optional<engine::AtlasSprite>& sprite) {
    if (image) image->SetSprite(sprite ? sprite->ImageName() : std::string());
}

void SetInteractable(engine::Button* button, bool interactable) {
    if (button) button->SetInteractable(interactable);
}

} // namespace

void UiShopBuyPopupWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    _imageIcon = BindNode<engine::Image>("imageIcon");
    _imageSlot = BindNode<engine::Image>("imageSlot");
    _textItemName = BindNode<engine::Label>("textItemName");
    _amountInstance = BindObject("amountInstance");
    _textAmount = BindNode<engine::Label>("textAmount");
    _scrollRect = BindNode<engine::ScrollRect>("scrollRect");
    _textItemDecription = BindNode<engine::Label>("textItemDecription");
    _costSlot = BindNode<UiCostSlot>("costSlot");
    _buttonBuy = BindNode<engine::Button>("buttonBuy");
    _textRemainCount = BindNode<engine::Label>("textRemainCount");
    engine::Ref<UiShopBuyPopupWindow> self(this);
    if (engine::Button* buy = _buttonBuy.Get()) buy->OnClick().AddListener([self] { if (self) self->OnClickBuyButton(); });
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

void UiShopBuyPopupWindow::SetShopProductId(int32_t tableId, int32_t buyCount) {
    // Stored before the lookup because RefreshRemainCount and RefreshEnough find the product
    // through this field, not through a parameter.
    _cachedTableId = tableId;
    const ShopProductTable::ShopProductData* row = TableUtil::FindShopProductTableData(tableId);
    if (!row) {
        // The button may still be enabled from the last product: it must not buy what the popup cannot show.
        SetInteractable(_buttonBuy.Get(), false);
        return;
    }
    // Only the first cost and the first reward of a row are shown. A row without rewards falls
    // back to a default Reward, so the steps below need no separate case.
    if (UiCostSlot* cost = _costSlot.Get(); cost && !row->cost_list.empty()) cost->SetCost(row->cost_list.front(), false);
    const Reward reward = row->reward_list.empty() ? Reward{} : row->reward_list.front();
    SetSprite(_imageIcon.Get(), UiUtil::GetRewardSprtie(reward));
    SetSprite(_imageSlot.Get(), UiUtil::GetEquipmentGradeSlot(UiUtil::GetRewardGrade(reward.RewardType, reward.Index)));
    if (engine::Label* name = _textItemName.Get()) name->SetText(UiUtil::ToText(reward, false));
    RefreshRemainCount(buyCount);
    // The badge marks bundles only: an amount of 1 hides it, 2 or more shows it with the number.
    // The text is left alone while the badge is hidden.
    const bool badge = reward.Amount >= 2;
    if (engine::SceneObject* amount = _amountInstance.Get()) amount->SetActive(badge);
    if (engine::Label* amount = _textAmount.Get(); amount && badge) amount->SetText(Extensions::ToPrice(reward.Amount));
    if (engine::Label* description = _textItemDecription.Get()) {
        std::string text;
        UiUtil::AppendRewradDescription(reward, &text);
        description->SetText(text);
    }
}

// The stock decides the button first, then RefreshEnough may switch it off for lack of funds.
// Calling this again after a purchase lowers the count without refilling the rest of the popup.
void UiShopBuyPopupWindow::RefreshRemainCount(int32_t buyCount) {
    const ShopProductTable::ShopProductData* row = TableUtil::FindShopProductTableData(_cachedTableId);
    if (!row) {
        SetInteractable(_buttonBuy.Get(), false);
        return;
    }
    engine::Label* remain = _textRemainCount.Get();
    if (row->stock_limit_type == TIME_TYPE::ALWAYS) {
        SetInteractable(_buttonBuy.Get(), true);
        if (remain) remain->SetText(std::string(UNLIMITED_TEXT));
    } else {
        // With a stock of 5 and 3 bought, 2 are left and the button stays on; with 5 bought, 0 are
        // left and it goes off.
        const int32_t left = row->stock - buyCount;
        if (remain) remain->SetText(engine::Format(REMAIN_FORMAT, left));
        SetInteractable(_buttonBuy.Get(), left > 0);
    }
    // Has to follow the stock check: run earlier, its refusal for a price the player cannot pay
    // would be overwritten by the enabling above.
    RefreshEnough();
}

void UiShopBuyPopupWindow::RefreshEnough() {
    const ShopProductTable::ShopProductData* row = TableUtil::FindShopProductTableData(_cachedTableId);
    // A product without a cost has no price to check, so the button keeps the state the stock gave
    // it.
    if (!row || row->cost_list.empty()) return;
    const Cost& cost = row->cost_list.front();
    if (UiCostSlot* slot = _costSlot.Get()) slot->SetCost(cost, false);
    engine::Button* buy = _buttonBuy.Get();
    // Can only switch the button off. One already disabled, for example by sold-out stock, is not
    // turned on by having enough money; RefreshRemainCount is the way to enable it again.
    if (buy && buy->Interactable()) buy->SetInteractable(UserManager::Instance().IsEnoughCost(cost));
}

void UiShopBuyPopupWindow::Open() {
    UiPopupWindow::Open();
    Owner().SetAsLastSibling();
    UiUtil::ResetScrollPosition(_scrollRect.Get());
}

void UiShopBuyPopupWindow::Quit() {
    UiPopupWindow::Quit();
    Clear();
}

// An id of -1 makes OnClickBuyButton return at once. The labels keep their text until
// SetShopProductId writes the next product.
void UiShopBuyPopupWindow::Clear() {
    _cachedTableId = -1;
    SetSprite(_imageIcon.Get(), std::nullopt);
    SetSprite(_imageSlot.Get(), std::nullopt);
}

void UiShopBuyPopupWindow::OnClickBuyButton() {
    if (_cachedTableId == -1) return;
    // The question may be answered after this popup has quit and reset its id to -1, so the
    // callback carries its own copy and does not touch the popup.
    const int32_t id = _cachedTableId;
    UiUtil::SetMessage(CONFIRM_TEXT, "", [id](bool buy) {
        if (!buy) return;
        // The reply handler takes the cover down whatever the answer, a failure to send included.
        UiUtil::SetNetworkLoading(true);
        // Sent after the cover is raised, so that a reply handled within this call cannot take the
        // cover down before it is up.
        OnlineManager::Instance().SendBuyShopProduct(id);
    }, MessageWindowType::TwoButton, "구매", "취소");
}
