// NetLoadLoginPlatformBind: the request "loadLoginPlatformBind": which account is bound to a game-service login.
#pragma once

#include <cstdint>
#include <string>

#include "net/requests/NetPlatformBindRequest.h"

class NetLoadLoginPlatformBind : public NetPlatformBindRequest<NetLoadLoginPlatformBind> {
public:
    static constexpr const char* Name = "loadLoginPlatformBind";

    int32_t resultCode = 0;
    /// The account bound to the login.
    int64_t bindUid = 0;
    /// That account's password.
    std::string guestPlatformId;

    template <class V>
    void Fields(V& v) {
        v.Int64("bindUid", bindUid);
        v.Text("guestPlatformId", guestPlatformId);
    }
};
