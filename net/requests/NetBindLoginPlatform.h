// NetBindLoginPlatform: the request "bindLoginPlatform": binds the current account to a game-service login.
#pragma once

#include <cstdint>

#include "net/requests/NetPlatformBindRequest.h"

/// The reply only says the request arrived; the outcome comes as a push the online facade handles.
class NetBindLoginPlatform : public NetPlatformBindRequest<NetBindLoginPlatform> {
public:
    static constexpr const char* Name = "bindLoginPlatform";

    int32_t resultCode = 0;
    /// The login platform now bound (LOGIN_PLATFORM_TYPE); 0 without the key.
    int32_t platformType = 0;

    template <class V>
    void Fields(V& v) {
        v.Int32("platformType", platformType);
    }
};
