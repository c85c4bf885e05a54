// NetGetFreeGachaCount: the request "getFreeGachaCount": free draws left today per gacha banner.
#pragma once

#include <vector>

#include "net/requests/NetRequest.h"

/// Its replies carry no result code: every reply fills the list (an error reply leaves it empty).
class NetGetFreeGachaCount : public NetRequest<NetGetFreeGachaCount> {
public:
    static constexpr const char* Name = "getFreeGachaCount";
    static constexpr const char* RoutePrefix = "data.gachaHandler.";

    /// `first` a gacha banner id, `second` its free draws left.
    std::vector<NetIntPairInfo> freeGachaCountList;

    void Send(Callback callback) { SendBody(std::move(callback)); }
    template <class V>
    void Fields(V& v) {
        v.List("freeGachaCountList", freeGachaCountList);
    }
};
