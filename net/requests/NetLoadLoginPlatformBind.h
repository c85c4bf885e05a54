// NetLoadLoginPlatformBind: the pooled request "loadLoginPlatformBind": which account is bound to a game-service login.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/pool/PoolInstance.h"
#include "records/json/NetJsonFwd.h"
#include "records/json/NetReply.h"

/// Taken from the pool by the platform manager and returned by its reply handler.
class NetLoadLoginPlatformBind : public ReusePoolInstance {
public:
    using Callback = std::function<void(NetLoadLoginPlatformBind* request)>;

    static constexpr const char* Name = "loadLoginPlatformBind";

    // Sent.
    int32_t platformType = 0;
    std::string platformToken;
    std::string platformUserId;
    // Read from the reply.
    int32_t resultCode = 0;
    int64_t bindUid = 0;
    std::string guestPlatformId;

    void Reuse() override;
    /// Sends the three fields; `callback` runs once with this object when the reply arrives.
    void Send(int32_t platformType, std::string platformToken, std::string platformUserId, Callback callback);
    /// Reads "resultCode" and, when it is 1, "bindUid" and "guestPlatformId"; then calls the callback.
    void OnResponse(const NetReply& data);

private:
    Callback _callback;
};
