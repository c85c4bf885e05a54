// NetListMyPlayers: the request "listMyPlayers": the account's players and the equipment they wear.
#pragma once

#include <cstdint>
#include <vector>

#include "net/requests/NetRequest.h"

// Sends an empty body and reads two parallel results from the reply, the players and their
// equipment.
class NetListMyPlayers : public NetRequest<NetListMyPlayers> {
public:
    static constexpr const char* Name = "listMyPlayers";
    static constexpr const char* RoutePrefix = "data.playerHandler.";

    int32_t resultCode = 0;
    std::vector<NetPlayerData> playerList;
    // One flat list beside playerList, not nested in it, so entries of different players can stand
    // together here.
    std::vector<NetBagData> equipmentList;

    void Send(Callback callback) { SendBody(std::move(callback)); }
    template <class V>
    void Fields(V& v) {
        v.List("playerList", playerList);
        v.List("equipmentList", equipmentList);
    }
};
