// WorldConnection: the game server as the world driver reaches it: the connection's state, a reconnect attempt,
// the raid room's ready and the results it sends, and the records the server has.
#pragma once

#include <cstdint>

#include "net/NetConnectionStep.h"

/// The driver's port to the online facade, which is above the world: the shell installs the facade's side
/// (online/OnlineWorldConnection); tests give one that follows a script. This base reads the connection manager's
/// step and sends nothing. The calls come at the moment and in the order the driver makes them.
class WorldConnection {
public:
    virtual ~WorldConnection() = default;
    /// The connection manager's step (read once per frame).
    virtual NetConnectionStep ConnectionState() const;
    /// Starts one reconnect attempt: a new connection to the chosen server and the login chain again.
    virtual void Reconnect() {}
    /// The raid world is built and waits for the room's start (which plays the driver).
    virtual void SendReadyRoomGame() {}
    /// An arena battle ended: won or lost.
    virtual void SendResultArena(bool isWon) { (void)isWon; }
    /// A raid battle ended: won or lost.
    virtual void SendResultRaid(bool isWon) { (void)isWon; }
    /// The records the player has saved so far (0 without a player), compared across a reconnect.
    virtual int64_t SavedRecordCount() const { return 0; }
};
