// NetEnterChatChannel: the pooled request "enterChatChannel" and the channel the server actually joined.
#pragma once

#include <cstdint>
#include <string>

#include "core/pool/PoolInstance.h"

/// The reply may name another channel index than the one asked for; the fields hold the server's values.
class NetEnterChatChannel : public ReusePoolInstance {
public:
    static constexpr const char* Name = "enterChatChannel";
    static constexpr const char* RoutePrefix = "chat.chatHandler.";

    int32_t resultCode = 0;
    std::string channelName;
    int32_t channelIndex = 0;

    void Reuse() override {
        resultCode = 0;
        channelName.clear();
        channelIndex = 0;
    }
};
