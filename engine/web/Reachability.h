// Reachability: how the device reaches the internet, a setting of the run (desktop builds are on a local network).
#pragma once

namespace engine {

enum class NetworkReachability : int {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

/// Main thread. Platform layers (and tests) set the value; the default is a local network. Kept by the current
/// Application.
class Reachability {
public:
    static NetworkReachability Get();
    static void Set(NetworkReachability value);
};

} // namespace engine
