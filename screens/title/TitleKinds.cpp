// The title screen's template kinds.
#include "screens/title/TitleKinds.h"

#include "screens/title/UiServicePopupWindow.h"
#include "ui/framework/UiComponentKinds.h"

// Registers the terms popup once per run; a repeated call returns before registering anything.
void RegisterTitleKinds() {
    if (!FirstRegistrationInRun<&RegisterTitleKinds>()) return;
    RegisterWindowKind<UiServicePopupWindow>();
}
