// NetLoadLoginPlatformBind: the request "loadLoginPlatformBind": which account is bound to a game-service login.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "net/requests/NetRequest.h"

class NetLoadLoginPlatformBind : public NetRequest<NetLoadLoginPlatformBind> {
public:
    static constexpr const char* Name = "loadLoginPlatformBind";
    static constexpr const char* RoutePrefix = "data.accountHandler.";

    int32_t resultCode = 0;
    /// The account bound to the login.
    int64_t bindUid = 0;
    /// That account's password.
    std::string guestPlatformId;

    void Send(int32_t in_platformType, std::string_view in_platformToken, std::string_view in_platformUserId,
              Callback callback) {
        SendBody(std::move(callback), {{"platformType", in_platformType},
                                       {"platformToken", in_platformToken},
                                       {"platformUserId", in_platformUserId}});
    }
    template <class V>
    void Fields(V& v) {
        v.Int64("bindUid", bindUid);
        v.Text("guestPlatformId", guestPlatformId);
    }
};
