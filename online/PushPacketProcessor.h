// PushPacketProcessor: hands the server's queued pushes, one at a time, to the online facade's push handlers.
#pragma once

#include <string_view>

class OnlineManager;
struct NET_PACKET;

/// Made by the facade each time it chooses a server; keeps no state between pushes. Main thread only.
class PushPacketProcessor {
public:
    explicit PushPacketProcessor(OnlineManager& onlineManager) : _onlineManager(onlineManager) {}

    /// Takes one JSON push from the server client and calls its handler; false when none was queued. A push
    /// whose name no handler knows, or without a name, is dropped (true). A payload that cannot be read (a
    /// number out of its range, a record of the wrong shape) drops the push with a log line.
    bool ExecutePacket();
    /// Takes one binary push; "command" goes to OnlineManager::OnCommand, other routes are dropped. False when
    /// none was queued.
    bool ExecutePlainPacket();
    /// Dispatches one push (the name compared whole and case-sensitive); false when no handler knows it.
    bool Dispatch(const NET_PACKET& packet);

private:
    OnlineManager& _onlineManager;
};
