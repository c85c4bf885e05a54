// UiLobbyTabType: the lobby's body tabs; the lobby window names it UiLobbyWindow::TAB_TYPE.
#pragma once

#include <cstdint>

enum class UiLobbyTabType : int32_t { TOWN = 0, EXPLORE = 1, STAGE = 2, CHARACTER = 3, CHAT = 4, MAX = 5 };
