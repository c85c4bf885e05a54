// NetListPlatformBindType: the request "listPlatformBindType": the outside login platforms bound to the account.
#pragma once

#include <cstdint>
#include <vector>

#include "net/requests/NetRequest.h"

class NetListPlatformBindType : public NetRequest<NetListPlatformBindType> {
public:
    static constexpr const char* Name = "listPlatformBindType";
    static constexpr const char* RoutePrefix = "data.accountHandler.";

    int32_t resultCode = 0;
    /// LOGIN_PLATFORM_TYPE values.
    std::vector<int32_t> platformTypeList;

    void Send(Callback callback) { SendBody(std::move(callback)); }
    template <class V>
    void Fields(V& v) {
        v.Int32List("platformTypeList", platformTypeList);
    }
};
