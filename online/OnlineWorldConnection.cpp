// OnlineWorldConnection: the driver's calls handed to the online facade and the player's store.
#include "online/OnlineWorldConnection.h"

#include "online/OnlineManager.h"
#include "player/UserManager.h"

// Passes the world driver's calls straight to OnlineManager and keeps no state of its own; only
// the saved record count is read from the player's store.
void OnlineWorldConnection::Reconnect() { OnlineManager::Instance().SetOnlineState(); }

void OnlineWorldConnection::SendReadyRoomGame() { OnlineManager::Instance().SendReadyRoomGame(1); }

void OnlineWorldConnection::SendResultArena(bool isWon) { OnlineManager::Instance().SendResultArena(isWon); }

void OnlineWorldConnection::SendResultRaid(bool isWon) { OnlineManager::Instance().SendResultRaid(isWon); }

int64_t OnlineWorldConnection::SavedRecordCount() const {
    // Tested first, so asking for the count does not reach for a missing store. No store and no
    // loaded player both count as 0 records.
    if (UserManager::IsNull()) return 0;
    const UserManager& store = UserManager::Instance();
    return store.PlayerData ? store.LastRecordCount() : 0;
}
