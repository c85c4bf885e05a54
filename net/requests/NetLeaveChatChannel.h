// NetLeaveChatChannel: the notify "leaveChatChannel": leaves a chat channel; nothing comes back.
#pragma once

#include <cstdint>
#include <string_view>

#include "net/requests/NetRequest.h"

class NetLeaveChatChannel : public NetNotify<NetLeaveChatChannel> {
public:
    static constexpr const char* Name = "leaveChatChannel";
    static constexpr const char* RoutePrefix = "chat.chatHandler.";

    void Send(std::string_view in_channelName, int32_t in_channelIndex) {
        SendBody({{"channelName", in_channelName}, {"channelIndex", in_channelIndex}});
    }
};
