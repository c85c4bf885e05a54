// NetGetWorldList: the request "getWorldList": the town worlds' channels.
#pragma once

#include <vector>

#include "net/requests/NetRequest.h"

/// Its replies carry no result code: every reply fills the list.
class NetGetWorldList : public NetRequest<NetGetWorldList> {
public:
    static constexpr const char* Name = "getWorldList";
    static constexpr const char* RoutePrefix = "center.worldServiceHandler.";

    std::vector<NetWorldInfo> list;

    void Send(Callback callback) { SendBody(std::move(callback)); }
    template <class V>
    void Fields(V& v) {
        v.List("list", list);
    }
};
