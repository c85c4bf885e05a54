// UiUtil's top bar routines: the lobby window and its top bar, the disconnect mark, the value refreshes and the
// resource header stack that windows push and pop.
#pragma once

#include <optional>
#include <string_view>

#include "screens/lobby/HeaderData.h"

class UiBaseWindow;
class UiLobbyHeaderInfo;
class UiLobbyWindow;

/// Part of UiUtil (see ui/framework/UiUtilCore.h), kept with the lobby's top bar it refreshes. Main thread only.
namespace UiUtil {

/// The main UI root's lobby window (made when missing), or null.
::UiLobbyWindow* LobbyWindow();
/// The lobby's top bar (the main scene's header widget), or null.
UiLobbyHeaderInfo* LobbyHeaderInfo();
/// Shows or hides the lobby top bar's disconnect mark; nothing unless the main UI root and the lobby exist.
void SetNetworkDisconnectState(bool isDisconnected);

// The top bar and the resource header: each routine refreshes the lobby top bar, then its header slots.
void UpdateRedGold();
void UpdateQuorelGold();
void UpdateDiamond();
void UpdateSkillPoint();
void UpdateNickname();
void UpdateLevel();
void UpdateExp();
void UpdateToken();
void UpdateItem();
/// Switches the top bar to the resource header with `flag` and `title` for `window` and pushes the state; the
/// window's next quit pops it and restores the state below (the lobby top bar when none is left).
void OpenHeaderResource(UiBaseWindow* window, RESOURCE_COIN_FLAG flag, std::string_view title);
/// The resource header state on top of the stack, or none while the lobby top bar shows.
std::optional<HeaderData> CurrentHeaderData();

} // namespace UiUtil
