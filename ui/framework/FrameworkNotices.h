// FrameworkNotices: what the UI framework asks of the screens above it: the lobby window's layers, the switches
// between the lobby and the battle, and a new current window.
#pragma once

#include <memory>

#include "ui/framework/UiLobbyTabType.h"

namespace engine {
class Transform;
}
class MainUiController;
enum class WindowLayer;

/// The framework calls these at the moment it would have called the screens itself; the screens
/// (screens/notices/) implement them and the shell installs them at start-up. The base does nothing, so the
/// framework runs without screens (tests, tools). The installed notices belong to the current Application. Main
/// thread only.
class FrameworkNotices {
public:
    virtual ~FrameworkNotices() = default;

    /// The transform the windows of a lobby layer (LOBBY_BODY, LOBBY) are made under; null (the base) when
    /// there is no lobby.
    virtual engine::Transform* LobbyTransform(MainUiController& root, WindowLayer layer);
    /// Switches to the lobby on `tab` (MainUiController::OpenLobbyUi).
    virtual void OpenLobbyUi(MainUiController& root, UiLobbyTabType tab);
    /// Switches to the battle window (MainUiController::OpenBattleUi).
    virtual void OpenBattleUi(MainUiController& root);
    /// The registry's current window changed.
    virtual void CurrentWindowChanged();

    /// The notices installed in the current run, else ones that do nothing.
    static FrameworkNotices& Get();
    /// Installs `notices` for the current run; nullptr goes back to doing nothing.
    static void Install(std::unique_ptr<FrameworkNotices> notices);
};
