// NetGetGuildData: the pooled request "getGuildData": one guild and its members' overviews.
#pragma once

#include <cstdint>
#include <vector>

#include "core/pool/PoolInstance.h"
#include "net/data/NetSocialData.h"

/// `guild` keeps the record of the object's previous use until a successful reply replaces it.
class NetGetGuildData : public ReusePoolInstance {
public:
    static constexpr const char* Name = "getGuildData";
    static constexpr const char* RoutePrefix = "guild.guildHandler.";

    int32_t resultCode = 0;
    NetGuildData guild;
    std::vector<NetPlayerOverviewData> guildPlayers;

    void Reuse() override {
        resultCode = 0;
        guildPlayers.clear();
    }
};
