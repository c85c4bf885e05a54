// NetConnectionStep: the connection manager's public step, watched by the reconnect sequence and the lobby.
#pragma once

#include <cstdint>

enum class NetConnectionStep : int32_t {
    Disconnected = 0,
    AproachToConnector = 1,
    ConnectedToConnector = 2,
};
