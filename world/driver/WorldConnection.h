// WorldConnection: the game-server connection as the world driver sees it: its state and a reconnect attempt.
#pragma once

#include "net/NetConnectionStep.h"

/// The driver's default reads the connection manager and asks the online facade to reconnect; tests give
/// one that follows a script.
class WorldConnection {
public:
    virtual ~WorldConnection() = default;
    /// The connection manager's step (read once per frame).
    virtual NetConnectionStep ConnectionState() const = 0;
    /// Starts one reconnect attempt: a new connection to the chosen server and the login chain again.
    virtual void Reconnect() = 0;
};
