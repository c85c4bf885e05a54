// The developer windows' template kinds.
#include "screens/devtools/DevtoolsKinds.h"

#include "screens/devtools/UiTestWindow.h"
#include "ui/framework/UiComponentKinds.h"

// Registers the developer test window's kind; a second call in the same run returns early and
// registers nothing.
void RegisterDevtoolsKinds() {
    if (!FirstRegistrationInRun<&RegisterDevtoolsKinds>()) return;
    RegisterWindowKind<UiTestWindow>();
}
