// Registration of the shop screens' template kinds.
#include "screens/shop/ShopKinds.h"

#include "screens/shop/UiCouponPopupWindow.h"
#include "screens/shop/UiPurchaseDiamondWindow.h"
#include "screens/shop/UiSelectRewardPopupWindow.h"
#include "screens/shop/UiShopBuyPopupWindow.h"
#include "screens/shop/UiTownShopWindow.h"
#include "ui/framework/UiComponentKinds.h"

// Registers the shop windows by type and the slot and grid components under string names. The
// guard comes first, so a second call in the same run returns before registering a kind twice.
void RegisterShopKinds() {
    if (!FirstRegistrationInRun<&RegisterShopKinds>()) return;
    RegisterWindowKind<UiTownShopWindow>();
    RegisterWindowKind<UiShopGoldWindow>();
    RegisterWindowKind<UiShopDiamondWindow>();
    RegisterWindowKind<UiShopItemWindow>();
    RegisterWindowKind<UiShopPackageWindow>();
    RegisterWindowKind<UiShopBuyPopupWindow>();
    RegisterWindowKind<UiCouponPopupWindow>();
    RegisterWindowKind<UiPurchaseDiamondWindow>();
    RegisterWindowKind<UiSelectRewardPopupWindow>();
    // These kinds carry an explicit name, so renaming a class does not change the string it is
    // registered under.
    RegisterSettingsKind<UiSelectableRewardSlot>("UiSelectableRewardSlot");
    RegisterSettingsKind<UiShopGridController>("UiShopGridController");
    RegisterSettingsKind<UiShopItemSlot>("UiShopItemSlot");
}
