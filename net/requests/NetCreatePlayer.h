// NetCreatePlayer: the request "createPlayer": a new player of the account, with its first equipment.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "net/requests/NetRequest.h"

/// `player` keeps the record of an earlier use until a successful reply replaces it.
class NetCreatePlayer : public NetRequest<NetCreatePlayer> {
public:
    static constexpr const char* Name = "createPlayer";
    static constexpr const char* RoutePrefix = "data.playerHandler.";

    int32_t resultCode = 0;
    NetPlayerData player;
    std::vector<NetBagData> equipmentList;

    void Send(std::string_view in_name, int32_t in_job, int32_t in_gender, int32_t in_hairIdx, int32_t in_faceIdx,
              int32_t in_colorIdx, Callback callback) {
        SendBody(std::move(callback), {{"name", in_name},
                                       {"job", in_job},
                                       {"gender", in_gender},
                                       {"hairIdx", in_hairIdx},
                                       {"faceIdx", in_faceIdx},
                                       {"colorIdx", in_colorIdx}});
    }
    template <class V>
    void Fields(V& v) {
        v.Record("player", player);
        v.List("equipmentList", equipmentList);
    }
};
