// NetPlatformBindRequest: the body the two platform-bind requests share: a game-service login and its proof.
#pragma once

#include <cstdint>
#include <string_view>

#include "net/requests/NetRequest.h"

/// Base of NetLoadLoginPlatformBind and NetBindLoginPlatform, which send the same three fields.
template <class Self>
class NetPlatformBindRequest : public NetRequest<Self> {
public:
    using typename NetRequest<Self>::Callback;

    static constexpr const char* RoutePrefix = "data.accountHandler.";

    /// The login platform (LOGIN_PLATFORM_TYPE), the server authorisation code the platform's sign-in gave, and the
    /// platform's id of the signed-in user.
    void Send(int32_t in_platformType, std::string_view in_platformToken, std::string_view in_platformUserId,
              Callback callback) {
        this->SendBody(std::move(callback), {{"platformType", in_platformType},
                                             {"platformToken", in_platformToken},
                                             {"platformUserId", in_platformUserId}});
    }
};
