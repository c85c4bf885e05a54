// NetLeaveGuild: the request "leaveGuild": leaves the player's guild.
#pragma once

#include <cstdint>
#include <string>

#include "net/requests/NetRequest.h"

// Sends no arguments, as the body names no guild; the reply's guildId and guildName tell the
// callback which guild was left.
class NetLeaveGuild : public NetRequest<NetLeaveGuild> {
public:
    static constexpr const char* Name = "leaveGuild";
    static constexpr const char* RoutePrefix = "guild.guildHandler.";

    int32_t resultCode = 0;
    // Stays 0 until Fields reads it from a reply.
    int64_t guildId = 0;
    std::string guildName;

    void Send(Callback callback) { SendBody(std::move(callback)); }
    template <class V>
    void Fields(V& v) {
        v.Int64("guildId", guildId);
        v.Text("guildName", guildName);
    }
};
