// The reachability setting of one run.
#include "engine/web/Reachability.h"

#include "engine/loop/Application.h"

namespace engine {

namespace {
/// Kept by the Application.
struct ReachabilityState {
    NetworkReachability value = NetworkReachability::ReachableViaLocalAreaNetwork;
};
} // namespace

NetworkReachability Reachability::Get() { return ApplicationStore<ReachabilityState>().value; }
void Reachability::Set(NetworkReachability value) { ApplicationStore<ReachabilityState>().value = value; }

} // namespace engine
