// NetBindLoginPlatform: the pooled request "bindLoginPlatform": binds the current account to a game-service login.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/pool/PoolInstance.h"
#include "records/json/NetJsonFwd.h"
#include "records/json/NetReply.h"

/// The reply only says the request arrived; the outcome comes as a push the online facade handles.
class NetBindLoginPlatform : public ReusePoolInstance {
public:
    using Callback = std::function<void(NetBindLoginPlatform* request)>;

    static constexpr const char* Name = "bindLoginPlatform";

    int32_t sentPlatformType = 0;
    std::string platformToken;
    std::string platformUserId;
    int32_t resultCode = 0;
    /// The reply's "platformType" when resultCode is 1.
    int32_t platformType = 0;

    void Reuse() override;
    void Send(int32_t platformType, std::string platformToken, std::string platformUserId, Callback callback);
    /// Reads "resultCode" and, when it is 1, "platformType"; then calls the callback.
    void OnResponse(const NetReply& data);

private:
    Callback _callback;
};
