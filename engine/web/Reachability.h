// Reachability: how the device reaches the internet, a process-wide setting (desktop builds are on a local network).
#pragma once

namespace engine {

enum class NetworkReachability : int {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

/// Main thread. Platform layers (and tests) set the value; the default is a local network.
class Reachability {
public:
    static NetworkReachability Get() { return value_; }
    static void Set(NetworkReachability value) { value_ = value; }

private:
    static inline NetworkReachability value_ = NetworkReachability::ReachableViaLocalAreaNetwork;
};

} // namespace engine
