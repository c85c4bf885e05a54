// UiFrameworkNotices: what the UI framework asks of the screens: the lobby's layers, the lobby and battle
// switches, and the tutorial's check on a new current window.
#pragma once

#include "ui/framework/FrameworkNotices.h"

/// Installed by the shell at start-up; holds nothing, finds the windows when called.
class UiFrameworkNotices final : public FrameworkNotices {
public:
    /// The lobby window's body transform (LOBBY_BODY) or its own (LOBBY), the lobby made when missing.
    engine::Transform* LobbyTransform(MainUiController& root, WindowLayer layer) override;
    /// Refused while a world is being created; closes the battle window, opens the lobby, then switches its tab.
    void OpenLobbyUi(MainUiController& root, UiLobbyTabType tab) override;
    /// Refused while a world is being created; closes the lobby, opens the battle window, and counts a stage try.
    void OpenBattleUi(MainUiController& root) override;
    /// The tutorial checks whether a step starts on the new current window.
    void CurrentWindowChanged() override;
};
