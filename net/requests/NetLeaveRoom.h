// NetLeaveRoom: the notify "leaveRoom": leaves the raid room; nothing comes back.
#pragma once

#include "net/requests/NetRequest.h"

class NetLeaveRoom : public NetNotify<NetLeaveRoom> {
public:
    static constexpr const char* Name = "leaveRoom";
    static constexpr const char* RoutePrefix = "room.roomHandler.";

    void Send() { SendBody(); }
};
