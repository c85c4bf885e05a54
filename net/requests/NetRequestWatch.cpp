// NetRequestWatch: deadlines on the real-time clock, checked once a frame.
#include "net/requests/NetRequestWatch.h"

#include <algorithm>

#include "engine/loop/Time.h"
#include "net/requests/NetRequest.h"
#include "records/json/NetJson.h"

// Ends requests that got no answer in time. Every watched flight gets a deadline, and the update
// answers overdue ones with a failure reply built here, which takes the same path as a server
// reply. The list holds weak references, so an ended send needs no removal call: its entry expires
// and the next update drops it.
NetRequestWatch::NetRequestWatch(NetRequestWatchDef definition) : _definition(definition) {}

size_t NetRequestWatch::WaitingCount() const {
    return static_cast<size_t>(std::count_if(_flights.begin(), _flights.end(), [](const auto& f) { return !f.expired(); }));
}

void NetRequestWatch::Watch(const std::shared_ptr<NetRequestFlight>& flight) {
    flight->deadline = engine::Time::RealtimeSinceStartup() + _definition.replyTimeOutSeconds;
    _flights.push_back(flight);
}

void NetRequestWatch::OnUpdate() {
    if (_flights.empty()) return;
    const double now = engine::Time::RealtimeSinceStartup();
    // Collected first: a callback may send again, which adds to the list.
    std::vector<std::shared_ptr<NetRequestFlight>> due;
    std::erase_if(_flights, [&](const std::weak_ptr<NetRequestFlight>& weak) {
        std::shared_ptr<NetRequestFlight> flight = weak.lock();
        if (!flight) return true;
        // A deadline equal to now is due: watched at 100 with a limit of 30, a flight ends in the
        // first update at 130 or later.
        if (flight->deadline > now) return false;
        due.push_back(std::move(flight));
        return true;
    });
    if (due.empty()) return;
    NetJson failure = NetJson::object();
    failure["resultCode"] = static_cast<int32_t>(RESULT_CODE::ERR_FAIL);
    failure["netError"] = "time-out";
    const NetReply reply = NetReply::FromJson(failure);
    // An earlier callback in this loop may have sent a later request again; Deliver then ignores
    // the old flight.
    for (const auto& flight : due) flight->request->Deliver(flight.get(), reply);
}
