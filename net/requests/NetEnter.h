// NetEnter: the request "enter": logs the account in with its enciphered login token.
#pragma once

#include <cstdint>
#include <string>

#include "net/requests/NetRequest.h"

/// `pw` is the account's password as the server keeps it; it is never logged.
class NetEnter : public NetRequest<NetEnter> {
public:
    static constexpr const char* Name = "enter";
    static constexpr const char* RoutePrefix = "connector.entryHandler.";

    int32_t resultCode = 0;
    int64_t uid = 0;
    DateTime serverDate;
    DateTime lastLoginDate;
    int64_t lastUdid = 0;
    int64_t lastPid = 0;
    int32_t userType = 0;
    std::string pw;

    void Send(int32_t in_version, std::string_view in_token, int32_t in_os_type, int32_t in_store, int32_t in_push_alarm,
              Callback callback) {
        SendBody(std::move(callback), {{"version", in_version},
                                       {"token", in_token},
                                       {"os_type", in_os_type},
                                       {"store", in_store},
                                       {"push_alarm", in_push_alarm}});
    }
    template <class V>
    void Fields(V& v) {
        v.Int64("uid", uid);
        v.Date("serverDate", serverDate);
        v.Date("lastLoginDate", lastLoginDate);
        v.Int64("lastUdid", lastUdid);
        v.Int64("lastPid", lastPid);
        v.Int32("userType", userType);
        v.Text("pw", pw);
    }
};
