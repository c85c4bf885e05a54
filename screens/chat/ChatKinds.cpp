// The chat screens' template kinds.
#include "screens/chat/ChatKinds.h"

#include "screens/chat/UiChatCellController.h"
#include "screens/chat/UiLobbyBodyChattingWindow.h"
#include "ui/framework/UiComponentKinds.h"

// Registers the chat window, the list controller, its cell views and the channel toggle as
// template kinds; the guard makes every later call in the same run return without registering
// anything again.
void RegisterChatKinds() {
    if (!FirstRegistrationInRun<&RegisterChatKinds>()) return;
    RegisterWindowKind<UiLobbyBodyChattingWindow>();
    RegisterSettingsKind<UiChatCellController>("UiChatCellController");
    RegisterSettingsKind<UiChatCellView>("UiChatCellView");
    RegisterSettingsKind<UiChatGuildMessageCellView>("UiChatGuildMessageCellView");
    RegisterSettingsKind<UiChatGuildRequestCellView>("UiChatGuildRequestCellView");
    RegisterSettingsKind<UiChannelToggleTab>("UiChannelToggleTab");
}
