// NetPing: the notify "ping" that keeps the session's login alive on the connector.
#pragma once

#include <cstdint>

#include "net/requests/NetRequest.h"

class NetPing : public NetNotify<NetPing> {
public:
    static constexpr const char* Name = "ping";
    static constexpr const char* RoutePrefix = "connector.connectionHandler.";

    void Send(int32_t in_value) { SendBody({{"value", in_value}}); }
};
