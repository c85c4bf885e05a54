// NetWorkState: the connection state a game-server client announces to its owner.
#pragma once

#include <cstdint>

enum class NetWorkState : int32_t {
    CLOSED = 0,
    CONNECTING = 1,
    CONNECTED = 2,
    DISCONNECTED = 3,
    TIMEOUT = 4,
    ERROR = 5,
};

/// The state's name ("CONNECTED"), for log lines.
const char* NetWorkStateName(NetWorkState state);
