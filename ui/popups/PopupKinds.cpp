// Registration of the shared popups as template kinds.
#include "ui/popups/PopupKinds.h"

#include "engine/loop/Application.h"
#include "ui/framework/UiComponentKinds.h"
#include "ui/popups/UiContextMenuPopupWindow.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"
#include "ui/popups/UiOpenContentsWindow.h"

namespace {
/// Marks the run whose kind registry holds the shared popups' kinds.
struct PopupKindsRegistered {
    bool done = false;
};
} // namespace

void RegisterPopupKinds() {
    bool& registered = engine::ApplicationStore<PopupKindsRegistered>().done;
    if (registered) return;
    registered = true;
    RegisterWindowKind<UiContextMenuPopupWindow>();
    RegisterWindowKind<UiOpenContentsWindow>();
    RegisterWindowKind<UiRewardPopupWindow>();
    RegisterWindowKind<UiLobbyStageClearRewardPopupWindow>();
    RegisterWindowKind<UiLobbyStageFailPopupWindow>();
    RegisterSettingsKind<UiContextMenu>("UiContextMenu");
    RegisterSettingsKind<UiContentsInfo>("UiContentsInfo");
    RegisterPlainKind<UiLobbyRewardSlot>("UiLobbyRewardSlot");
}
