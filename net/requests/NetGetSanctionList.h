// NetGetSanctionList: the request "getSanctionList": the sanctions on the account.
#pragma once

#include <cstdint>
#include <vector>

#include "net/requests/NetRequest.h"

// Send passes the callback alone, with no body fields to say whose sanctions are wanted, and
// Fields reads the reply's list into sanctionList.
class NetGetSanctionList : public NetRequest<NetGetSanctionList> {
public:
    static constexpr const char* Name = "getSanctionList";
    static constexpr const char* RoutePrefix = "data.playerHandler.";

    // Fields does not read this member; it covers only the list.
    int32_t resultCode = 0;
    std::vector<NetSanctionData> sanctionList;

    void Send(Callback callback) { SendBody(std::move(callback)); }
    template <class V>
    void Fields(V& v) {
        v.List("sanctionList", sanctionList);
    }
};
