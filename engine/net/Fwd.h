// Forward declarations of the net module: host lookup, TCP stream sockets and the worker-thread timer.
#pragma once

namespace engine {
struct IpAddress;
struct HostLookupResult;
class HostLookup;
class TcpSocket;
class PeriodicTimer;
} // namespace engine
