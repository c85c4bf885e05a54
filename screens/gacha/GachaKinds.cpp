// Registration of the gacha screens' template kinds.
#include "screens/gacha/GachaKinds.h"

#include "screens/gacha/UiGachaBannerSlot.h"
#include "screens/gacha/UiGachaRatePopupWindow.h"
#include "screens/gacha/UiGachaResultWindow.h"
#include "screens/gacha/UiTownGachaWindow.h"
#include "ui/framework/UiComponentKinds.h"

// Makes the gacha windows and slot components known to the template system, so that templates can
// name them. It must run before such a template is built.
void RegisterGachaKinds() {
    // The function's own address is the key, so a repeated call returns here without registering
    // twice.
    if (!FirstRegistrationInRun<&RegisterGachaKinds>()) return;
    RegisterWindowKind<UiTownGachaWindow>();
    RegisterWindowKind<UiGachaCostumeWindow>();
    RegisterWindowKind<UiGachaEquipmentWindow>();
    RegisterWindowKind<UiGachaResultWindow>();
    RegisterWindowKind<UiGachaRatePopupWindow>();
    // For the banner and rate slots this string equals the class's TEMPLATE_NAME; keep the two in
    // step.
    RegisterSettingsKind<UiGachaBannerSlot>("UiGachaBannerSlot");
    RegisterSettingsKind<UiGachaRateSlot>("UiGachaRateSlot");
    RegisterSettingsKind<UiGachaCard>("UiGachaCard");
}
