// NetInviteGuildPlayer: the request "inviteGuildPlayer": invites a player into the guild.
#pragma once

#include <cstdint>

#include "net/requests/NetRequest.h"

// Sends the target's pid as the whole body and passes the callback on to the base class; Fields
// visits nothing, so the reply adds no members beyond resultCode.
class NetInviteGuildPlayer : public NetRequest<NetInviteGuildPlayer> {
public:
    static constexpr const char* Name = "inviteGuildPlayer";
    static constexpr const char* RoutePrefix = "guild.guildHandler.";

    int32_t resultCode = 0;

    void Send(int64_t in_targetPid, Callback callback) { SendBody(std::move(callback), {{"targetPid", in_targetPid}}); }
    template <class V>
    void Fields(V&) {}
};
