// The body tabs' shared display hook.
#include "screens/lobby/UiLobbyBodyBaseWindow.h"

#include "screens/lobby/UiLobbyHeaderInfo.h"
#include "screens/lobby/UiUtilHeader.h"
#include "ui/util/UiUtil.h"

// Showing and hiding share one path: base hook, then the tab's own PlayBG override, then the
// header fold, skipped without a header.
void UiLobbyBodyBaseWindow::OnDisplay(bool isActive) {
    UiBaseWindow::OnDisplay(isActive);
    OnMenuChange();
}

void UiLobbyBodyBaseWindow::OnMenuChange() {
    PlayBG();
    if (UiLobbyHeaderInfo* header = UiUtil::LobbyHeaderInfo()) header->SetResourceToggle(false);
}
