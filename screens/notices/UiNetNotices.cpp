// UiNetNotices: each notice forwarded to the screen that shows it.
#include "screens/notices/UiNetNotices.h"

#include "screens/lobby/UiUtilHeader.h"

void UiNetNotices::SetNetworkDisconnectState(bool isDisconnected) { UiUtil::SetNetworkDisconnectState(isDisconnected); }
