// NetEnterChatChannel: the pooled request "enterChatChannel" and the channel the server actually joined.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "net/requests/NetRequest.h"

/// The reply may name another channel index than the one asked for; the fields hold the server's values.
class NetEnterChatChannel : public NetRequest<NetEnterChatChannel> {
public:
    static constexpr const char* Name = "enterChatChannel";
    static constexpr const char* RoutePrefix = "chat.chatHandler.";

    int32_t resultCode = 0;
    std::string channelName;
    int32_t channelIndex = 0;

    /// Sends {"channelName", "channelIndex"} (index 0: the first instance with room).
    void Send(std::string_view in_channelName, int32_t in_channelIndex, Callback callback) {
        SendBody(std::move(callback), {{"channelName", in_channelName}, {"channelIndex", in_channelIndex}});
    }
    template <class V>
    void Fields(V& v) {
        v.Text("channelName", channelName);
        v.Int32("channelIndex", channelIndex);
    }
};
