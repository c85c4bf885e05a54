// PackagePeer: a one-client game-server stand-in on loopback that answers the handshake and hands every other
// package to the test's own script, for the connection tests that need a server to misbehave on cue.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "net/client/Package.h"
#include "net/client/PackageProtocol.h"

namespace test_support {

/// Listens on 127.0.0.1 at a free port from construction. A subclass calls Start() at the end of its constructor
/// (its members are ready then) and Stop() first thing in its destructor (before they go).
class PackagePeer {
public:
    explicit PackagePeer(std::string handshakeReply) : _handshakeReply(std::move(handshakeReply)) {
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(_listener, 1) != 0 ||
            ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        _port = ntohs(address.sin_port);
    }
    PackagePeer(const PackagePeer&) = delete;
    PackagePeer& operator=(const PackagePeer&) = delete;
    virtual ~PackagePeer() { Stop(); }

    int Port() const { return _port; }

protected:
    /// Every package but the handshake, in arrival order; returning false ends the session.
    virtual bool OnPackage(PackageType type, const std::vector<uint8_t>& body) = 0;

    void Start() {
        if (_port != 0) _thread = std::thread([this] { Serve(); });
    }
    void Stop() {
        if (_listener >= 0) {
            ::shutdown(_listener, SHUT_RDWR);
            ::close(_listener);
            _listener = -1;
        }
        if (_connection >= 0) ::shutdown(_connection, SHUT_RDWR);
        if (_thread.joinable()) _thread.join();
        if (_connection >= 0) ::close(_connection);
        _connection = -1;
    }
    void Write(PackageType type, const std::vector<uint8_t>& body) {
        const auto package = PackageProtocol::encode(type, body);
        (void)::send(_connection, package.data(), package.size(), MSG_NOSIGNAL);
    }
    static std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

private:
    bool ReadExactly(uint8_t* to, size_t n) {
        for (size_t got = 0; got < n;) {
            const ssize_t r = ::recv(_connection, to + got, n - got, 0);
            if (r <= 0) return false;
            got += static_cast<size_t>(r);
        }
        return true;
    }
    void Serve() {
        _connection = ::accept(_listener, nullptr, nullptr);
        if (_connection < 0) return;
        for (;;) {
            uint8_t head[4];
            if (!ReadExactly(head, 4)) return;
            std::vector<uint8_t> body((size_t(head[1]) << 16) | (size_t(head[2]) << 8) | head[3]);
            if (!ReadExactly(body.data(), body.size())) return;
            const auto type = static_cast<PackageType>(head[0]);
            if (type == PackageType::PKG_HANDSHAKE) Write(PackageType::PKG_HANDSHAKE, Bytes(_handshakeReply));
            if (!OnPackage(type, body)) return;
        }
    }

    std::string _handshakeReply;
    int _listener = -1;
    int _connection = -1;
    int _port = 0;
    std::thread _thread;
};

} // namespace test_support
