// Registration of the framework's template kinds.
#include "ui/framework/UiComponentKinds.h"

#include "ui/framework/LayoutComponentKinds.h"
#include "ui/framework/UiBaseDynamicMenuTab.h"
#include "ui/framework/UiBaseMenuTab.h"
#include "ui/framework/UiDockPannel.h"
#include "ui/framework/UiLoadingPopupWindow.h"
#include "ui/framework/UiMessagePopupWindow.h"
#include "ui/framework/UiNetworkLoadingWindow.h"
#include "ui/framework/UiNoticePopupWindow.h"
#include "ui/framework/UiNotifyTarget.h"
#include "ui/framework/UiSimpleMessagePopupWindow.h"
#include "ui/framework/UiUpdateController.h"

// Adds the framework's component kinds to the current run's registry, so that templates can name
// them. The guard is keyed on this function itself and its flag sits in the run's application
// store, so a second call in the same run returns before registering anything.
void RegisterUiComponentKinds() {
    if (!FirstRegistrationInRun<&RegisterUiComponentKinds>()) return;
    RegisterWindowKind<UiMessagePopupWindow>();
    RegisterWindowKind<UiSimpleMessagePopupWindow>();
    RegisterWindowKind<UiNoticePopupWindow>();
    RegisterWindowKind<UiNetworkLoadingWindow>();
    RegisterWindowKind<UiLoadingPopupWindow>();
    // Unlike the window helper, the plain and settings helpers have no guard of their own; the
    // check at the top keeps these kinds from being registered twice.
    RegisterPlainKind<UiDockPannel>("UiDockPannel");
    RegisterSettingsKind<UiBaseMenuTab>("UiBaseMenuTab");
    RegisterSettingsKind<UiBaseDynamicMenuTab>("UiBaseDynamicMenuTab");
    RegisterSettingsKind<UiNotifyTarget>("UiNotifyTarget");
    RegisterLayoutComponentKinds();
    RegisterPlainKind<UiUpdateController>("UiUpdateController");
}
