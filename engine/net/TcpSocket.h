// TCP stream socket: Nagle off, asynchronous connect, read and write whose completions run on worker threads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/net/HostLookup.h"

namespace engine {

/// One TCP connection. Completions run on the socket's own worker threads (one for the connect, one for
/// reads, one for writes), never on the caller's. Writes leave in call order, each buffer whole and
/// contiguous, so packages from several threads never interleave. After Close no completion runs any more.
/// The worker threads hold the socket's shared state, so destroying the socket never waits for them.
class TcpSocket {
public:
    /// `ok` tells success; `error` is the system's text otherwise.
    using ConnectHandler = std::function<void(bool ok, const std::string& error)>;
    /// `count` > 0: bytes read; 0: the peer closed the stream; < 0: a socket error described by `error`.
    using ReadHandler = std::function<void(long count, const std::string& error)>;
    using WriteHandler = std::function<void(bool ok, const std::string& error)>;

    /// A stream socket of the family with the Nagle delay off. Throws std::system_error when refused.
    explicit TcpSocket(AddressFamily family);
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    AddressFamily Family() const;
    /// Starts connecting; the handler runs once with the outcome. False (and no handler) when closed.
    bool ConnectAsync(const IpAddress& address, uint16_t port, ConnectHandler handler);
    /// Starts one read into `buffer`, which must stay valid until the handler ran or the socket closed.
    /// False when closed or when a read is already pending.
    bool ReadAsync(std::span<uint8_t> buffer, ReadHandler handler);
    /// Queues the bytes for sending; the handler (may be empty) runs once they left or failed. False when closed.
    bool WriteAsync(std::vector<uint8_t> bytes, WriteHandler handler = {});
    /// Shuts the stream down in both directions and stops every worker; idempotent, callable from any thread,
    /// including from inside a completion.
    void Close();
    bool IsClosed() const;

    struct Shared;

private:
    std::shared_ptr<Shared> _shared;
};

} // namespace engine
