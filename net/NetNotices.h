// NetNotices: what the game-server client shows or asks of the screens and the shell, as calls installed from above.
#pragma once

#include <memory>
#include <string_view>

/// The server client calls these at the moment it needs them; the shell installs an implementation at start-up.
/// The base does nothing and honours no server override, so the client runs without screens in tests and tools.
/// The installed notices belong to the current Application. Main thread only.
class NetNotices {
public:
    virtual ~NetNotices() = default;

    /// An error text meant for the player (a request name without a route).
    virtual void DisplayError(std::string_view text);
    /// The connection to the game server was lost.
    virtual void CreateNetworkDisconnectWindow();
    /// The connection to the game server reported an error.
    virtual void CreateNetworkErrorWindow();
    /// Shows or hides the lobby top bar's disconnect mark.
    virtual void SetNetworkDisconnectState(bool isDisconnected);
    /// Asked at each connect: whether the developer's server override file is read (a developer build).
    virtual bool HonourServerOverride();

    /// The notices installed in the current run, else ones that do nothing.
    static NetNotices& Get();
    /// Installs `notices` for the current run; nullptr goes back to doing nothing.
    static void Install(std::unique_ptr<NetNotices> notices);
};
