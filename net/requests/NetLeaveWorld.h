// NetLeaveWorld: the notify "leaveWorld": leaves the town world; nothing comes back.
#pragma once

#include "net/requests/NetRequest.h"

class NetLeaveWorld : public NetNotify<NetLeaveWorld> {
public:
    static constexpr const char* Name = "leaveWorld";
    static constexpr const char* RoutePrefix = "room.worldHandler.";

    void Send() { SendBody(); }
};
