// The market screens' template kinds.
#include "screens/market/MarketKinds.h"

#include "screens/market/UiMarketGoods.h"
#include "screens/market/UiMarketSell.h"
#include "screens/market/UiMarketWindow.h"
#include "ui/framework/UiComponentKinds.h"

// Registers the market's windows and list parts as template kinds, once per run; the guard on the
// first line turns a repeated call into a no-op. Windows are registered by type alone, while the
// cell controller, the row view and the slots also pass a name. Each name repeats its class name
// as a plain string, so renaming a class doesn't change it.
void RegisterMarketKinds() {
    if (!FirstRegistrationInRun<&RegisterMarketKinds>()) return;
    RegisterWindowKind<UiMarketWindow>();
    RegisterWindowKind<UiMarketSellWindow>();
    RegisterWindowKind<UiMarketPaymentWindow>();
    RegisterWindowKind<UiMarketGoodsListPopupWindow>();
    RegisterWindowKind<UiMarketGoodPopupWindow>();
    RegisterWindowKind<UiMarketSellPopupWindow>();
    RegisterWindowKind<UiMarketRegisterPopupWindow>();
    RegisterSettingsKind<UIMarketCellController>("UIMarketCellController");
    RegisterSettingsKind<UiMarketInfoCellView>("UiMarketInfoCellView");
    RegisterSettingsKind<UiMarketLevelGoodsSlot>("UiMarketLevelGoodsSlot");
    RegisterSettingsKind<UiMarketSubCategorySlot>("UiMarketSubCategorySlot");
    RegisterSettingsKind<UiMarketSlot>("UiMarketSlot");
    RegisterSettingsKind<UiMarketGoodSlot>("UiMarketGoodSlot");
    RegisterSettingsKind<UiMarketPaymentGoodSlot>("UiMarketPaymentGoodSlot");
}
