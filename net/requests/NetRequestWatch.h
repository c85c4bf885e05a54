// NetRequestWatch: ends the requests whose reply has not come within the time-out, so no sender waits for ever.
#pragma once

#include <memory>
#include <vector>

#include "core/singleton/MonoSingleton.h"

class NetRequestBase;

/// One send in flight: its object and when it times out. Owned by the object while the send waits.
struct NetRequestFlight {
    NetRequestBase* request = nullptr;
    double deadline = 0;
};

/// What a NetRequestWatch is made with.
struct NetRequestWatchDef {
    /// Real seconds a sent request waits for its reply before it ends as a failure ("time-out").
    double replyTimeOutSeconds = 30.0;
};

/// One for the run, made at wiring; main thread only. Holds the sends in flight weakly (a send that ended,
/// or whose object is gone, drops out) and, every frame, fails those past their deadline, oldest first.
class NetRequestWatch : public MonoSingleton<NetRequestWatch> {
public:
    explicit NetRequestWatch(NetRequestWatchDef definition = {});

    double ReplyTimeOutSeconds() const { return _definition.replyTimeOutSeconds; }
    /// Sends still waiting for their reply.
    size_t WaitingCount() const;

protected:
    void OnUpdate() override;

private:
    friend class NetRequestBase;
    /// Starts watching one send from now.
    void Watch(const std::shared_ptr<NetRequestFlight>& flight);

    NetRequestWatchDef _definition;
    std::vector<std::weak_ptr<NetRequestFlight>> _flights;
};
