// NetGetSoldCount: the request "getSoldCount": how often the player bought each shop product in its period.
#pragma once

#include <cstdint>
#include <vector>

#include "net/requests/NetRequest.h"

class NetGetSoldCount : public NetRequest<NetGetSoldCount> {
public:
    static constexpr const char* Name = "getSoldCount";
    static constexpr const char* RoutePrefix = "data.shopHandler.";

    int32_t resultCode = 0;
    /// `first` a shop product id, `second` the count bought.
    std::vector<NetIntPairInfo> soldCountList;

    void Send(Callback callback) { SendBody(std::move(callback)); }
    template <class V>
    void Fields(V& v) {
        v.List("soldCountList", soldCountList);
    }
};
