// Registration of the event window's and the battle pass screens' template kinds.
#include "screens/pass/PassKinds.h"

#include "screens/pass/UiBattlePassBannerWindow.h"
#include "screens/pass/UiBattlePassGroupWindow.h"
#include "screens/pass/UiBattlePassWindow.h"
#include "screens/pass/UiEventPopupWindow.h"
#include "ui/framework/UiComponentKinds.h"

// Registers the pass screens' classes so that templates can build them. The guard is keyed on this
// function's own address, so a repeated call in the same run returns before registering again.
void RegisterPassKinds() {
    if (!FirstRegistrationInRun<&RegisterPassKinds>()) return;
    RegisterWindowKind<UiEventPopupWindow>();
    RegisterSettingsKind<UiBattlePassWindow>("UiBattlePassWindow");
    // The rows count as much as the views: the group and banner views skip a spawned object that
    // lacks its row component.
    RegisterSettingsKind<UiBattlePassGroupWindow>("UiBattlePassGroupWindow");
    RegisterSettingsKind<UiBattlePassBannerWindow>("UiBattlePassBannerWindow");
    RegisterSettingsKind<UiBattlePassToggleTab>("UiBattlePassToggleTab");
    RegisterSettingsKind<UiBattlePassRewardSlot>("UiBattlePassRewardSlot");
    RegisterSettingsKind<UiBattlePassCountSlot>("UiBattlePassCountSlot");
    RegisterSettingsKind<UiBattlePassGroupSlot>("UiBattlePassGroupSlot");
    RegisterSettingsKind<UiBattlePassSingleSlot>("UiBattlePassSingleSlot");
}
