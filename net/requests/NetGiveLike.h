// NetGiveLike: the request "giveLike": a like for another player's profile.
#pragma once

#include <cstdint>

#include "net/requests/NetRequest.h"

class NetGiveLike : public NetRequest<NetGiveLike> {
public:
    static constexpr const char* Name = "giveLike";
    static constexpr const char* RoutePrefix = "data.guestBookHandler.";

    int32_t resultCode = 0;

    void Send(int64_t in_targetPid, Callback callback) { SendBody(std::move(callback), {{"targetPid", in_targetPid}}); }
    template <class V>
    void Fields(V&) {}
};
