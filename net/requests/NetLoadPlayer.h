// NetLoadPlayer: the request "loadPlayer": makes one of the account's players the session's player.
#pragma once

#include <cstdint>

#include "net/requests/NetRequest.h"

// Sends the chosen pid with a udid, then reads two values about the player's last login and save
// from the reply.
class NetLoadPlayer : public NetRequest<NetLoadPlayer> {
public:
    static constexpr const char* Name = "loadPlayer";
    static constexpr const char* RoutePrefix = "data.playerHandler.";

    int32_t resultCode = 0;
    int32_t last_login_version = 0;
    // 64 bits wide, unlike last_login_version, so Fields must read it with Int64.
    int64_t last_save_count = 0;

    void Send(int64_t in_pid, int64_t in_udid, Callback callback) {
        SendBody(std::move(callback), {{"pid", in_pid}, {"udid", in_udid}});
    }
    template <class V>
    void Fields(V& v) {
        v.Int32("last_login_version", last_login_version);
        v.Int64("last_save_count", last_save_count);
    }
};
