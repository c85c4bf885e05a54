// NetGetRaidInfoList: the request "getRaidInfoList": one page of the raid rooms waiting for players.
#pragma once

#include <cstdint>
#include <vector>

#include "net/requests/NetRequest.h"

/// Its replies carry no result code: every reply fills the fields.
class NetGetRaidInfoList : public NetRequest<NetGetRaidInfoList> {
public:
    static constexpr const char* Name = "getRaidInfoList";
    static constexpr const char* RoutePrefix = "center.raidInfoHandler.";

    std::vector<NetRaidInfo> list;
    int32_t page = 0;
    int32_t totalPage = 0;

    void Send(int32_t in_page, int32_t in_countPerPage, Callback callback) {
        SendBody(std::move(callback), {{"page", in_page}, {"countPerPage", in_countPerPage}});
    }
    template <class V>
    void Fields(V& v) {
        v.List("list", list);
        v.Int32("page", page);
        v.Int32("totalPage", totalPage);
    }
};
