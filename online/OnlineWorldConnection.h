// OnlineWorldConnection: the world driver's port to the game server, served by the online facade.
#pragma once

#include "world/driver/WorldConnection.h"

/// Installed in the world driver by the shell: reconnects through the facade's login chain, tells the raid room the
/// world is ready, sends the arena's and the raid's results, and reads the records the player has saved.
class OnlineWorldConnection final : public WorldConnection {
public:
    void Reconnect() override;
    void SendReadyRoomGame() override;
    void SendResultArena(bool isWon) override;
    void SendResultRaid(bool isWon) override;
    int64_t SavedRecordCount() const override;
};
