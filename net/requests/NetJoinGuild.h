// NetJoinGuild: the request "joinGuild": joins a guild at once, applies to it, or accepts its invitation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "net/requests/NetRequest.h"

// Covers three ways into a guild with one body: the guild's id, the invitation flag and the
// application message go out together whichever way is used. Fields then reads back the result and
// the guild it concerns.
class NetJoinGuild : public NetRequest<NetJoinGuild> {
public:
    static constexpr const char* Name = "joinGuild";
    static constexpr const char* RoutePrefix = "guild.guildHandler.";

    int32_t resultCode = 0;
    /// 0 joined, 1 applied.
    int32_t joinResult = 0;
    // Filled from the reply through Fields; Send puts its own in_guildId straight into the body
    // and leaves this member alone.
    int64_t guildId = 0;
    std::string guildName;
    int32_t guildMark = 0;

    /// `in_invitationJoin` 1: by invitation.
    void Send(int64_t in_guildId, int32_t in_invitationJoin, std::string_view in_applicationJoinMessage,
              Callback callback) {
        SendBody(std::move(callback), {{"guildId", in_guildId},
                                       {"invitationJoin", in_invitationJoin},
                                       {"applicationJoinMessage", in_applicationJoinMessage}});
    }
    template <class V>
    void Fields(V& v) {
        v.Int32("joinResult", joinResult);
        v.Int64("guildId", guildId);
        v.Text("guildName", guildName);
        v.Int32("guildMark", guildMark);
    }
};
