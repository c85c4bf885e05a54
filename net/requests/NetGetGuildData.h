// NetGetGuildData: the pooled request "getGuildData": one guild and its members' overviews.
#pragma once

#include <cstdint>
#include <vector>

#include "records/NetSocialData.h"
#include "net/requests/NetRequest.h"

/// `guild` keeps the record of the object's previous use until a successful reply replaces it.
class NetGetGuildData : public NetRequest<NetGetGuildData> {
public:
    static constexpr const char* Name = "getGuildData";
    static constexpr const char* RoutePrefix = "guild.guildHandler.";

    int32_t resultCode = 0;
    NetGuildData guild;
    std::vector<NetPlayerOverviewData> guildPlayers;

    /// Sends {"guildId"}.
    void Send(int64_t in_guildId, Callback callback) { SendBody(std::move(callback), {{"guildId", in_guildId}}); }
    template <class V>
    void Fields(V& v) {
        v.Record("guild", guild);
        v.List("guildPlayers", guildPlayers);
    }
};
