// NetBindLoginPlatform: the request "bindLoginPlatform": binds the current account to a game-service login.
#pragma once

#include <cstdint>
#include <string_view>

#include "net/requests/NetRequest.h"

/// The reply only says the request arrived; the outcome comes as a push the online facade handles.
class NetBindLoginPlatform : public NetRequest<NetBindLoginPlatform> {
public:
    static constexpr const char* Name = "bindLoginPlatform";
    static constexpr const char* RoutePrefix = "data.accountHandler.";

    int32_t resultCode = 0;
    /// The login platform now bound (LOGIN_PLATFORM_TYPE); 0 without the key.
    int32_t platformType = 0;

    void Send(int32_t in_platformType, std::string_view in_platformToken, std::string_view in_platformUserId,
              Callback callback) {
        SendBody(std::move(callback), {{"platformType", in_platformType},
                                       {"platformToken", in_platformToken},
                                       {"platformUserId", in_platformUserId}});
    }
    template <class V>
    void Fields(V& v) {
        v.Int32("platformType", platformType);
    }
};
