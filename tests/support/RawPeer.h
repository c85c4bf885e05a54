// RawPeer: a one-client game-server stand-in on loopback that misbehaves on cue: silent, a handshake cut short, a
// package that never completes, or a handshake followed by one fixed answer to every request.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "net/client/Crypt.h"
#include "net/client/Message.h"
#include "net/client/MessageProtocol.h"
#include "net/client/PackageProtocol.h"

namespace test_support {

/// What the raw peer does once a client connected.
enum class PeerMode {
    SILENT,                 ///< accepts and never sends a byte
    HALF_HANDSHAKE,         ///< sends the first bytes of a handshake reply and stops
    HANDSHAKE_THEN_PARTIAL, ///< answers the handshake (heartbeat 1 s), then sends a package cut short
    HANDSHAKE_ZERO_BEAT,    ///< answers the handshake with heartbeat 0 and then stays quiet (requests go unanswered)
    ANSWER_EVERY_REQUEST,   ///< answers the handshake (heartbeat 30 s), then every request with the peer's answer
};

/// Listens on 127.0.0.1 at a free port from construction and serves the first client that connects. The answer
/// of ANSWER_EVERY_REQUEST goes through the process's stream cipher, as a server sharing the client's keys sends it.
class RawPeer {
public:
    explicit RawPeer(PeerMode mode, std::string answer = {}) : _mode(mode), _answer(std::move(answer)) {
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(_listener, 4) != 0 ||
            ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        _port = ntohs(address.sin_port);
        _thread = std::thread([this] { Serve(); });
    }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;
    ~RawPeer() {
        // Only the serving thread touches the sockets while it runs: it waits in short polls and sees the stop
        // flag, so nothing is shut down or closed under it (a peer no client ever reached included).
        _stop = true;
        if (_thread.joinable()) _thread.join();
        if (_connection >= 0) ::close(_connection);
        if (_listener >= 0) ::close(_listener);
    }
    int Port() const { return _port; }
    /// Whether the client closed its end (the peer read end-of-stream).
    bool SawClose() const { return _sawClose; }
    /// Requests the peer answered.
    int Answered() const { return _answered; }

private:
    void Write(const std::vector<uint8_t>& bytes) { (void)::send(_connection, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    static std::vector<uint8_t> Handshake(int heartbeat) {
        const std::string text = R"({"code":200,"sys":{"heartbeat":)" + std::to_string(heartbeat) + "}}";
        return PackageProtocol::encode(PackageType::PKG_HANDSHAKE, std::vector<uint8_t>(text.begin(), text.end()));
    }
    /// Waits until `fd` is readable or the peer is stopped; false when stopped.
    bool WaitReadable(int fd) const {
        while (!_stop) {
            pollfd entry{fd, POLLIN, 0};
            if (::poll(&entry, 1, 20) > 0) return true;
        }
        return false;
    }
    /// The first reply of a mode; ANSWER_EVERY_REQUEST then reads whole packages and answers each request.
    void Greet() {
        switch (_mode) {
            case PeerMode::SILENT: break;
            case PeerMode::HALF_HANDSHAKE: {
                const std::vector<uint8_t> reply = Handshake(1);
                Write(std::vector<uint8_t>(reply.begin(), reply.begin() + 6));
                break;
            }
            case PeerMode::HANDSHAKE_THEN_PARTIAL:
                Write(Handshake(1));
                // A data package announcing 100 body bytes, of which 3 ever arrive.
                Write({static_cast<uint8_t>(PackageType::PKG_DATA), 0, 0, 100, 1, 2, 3});
                break;
            case PeerMode::HANDSHAKE_ZERO_BEAT: Write(Handshake(0)); break;
            case PeerMode::ANSWER_EVERY_REQUEST: Write(Handshake(30)); break;
        }
    }
    /// Greets the handshake and answers every request among the whole packages at the front of `pending`,
    /// dropping what it consumed.
    void AnswerRequests(std::vector<uint8_t>& pending) {
        while (pending.size() >= 4) {
            const size_t length = (size_t(pending[1]) << 16) | (size_t(pending[2]) << 8) | pending[3];
            if (pending.size() < 4 + length) return;
            const std::vector<uint8_t> body(pending.begin() + 4, pending.begin() + 4 + static_cast<std::ptrdiff_t>(length));
            const auto type = static_cast<PackageType>(pending[0]);
            pending.erase(pending.begin(), pending.begin() + 4 + static_cast<std::ptrdiff_t>(length));
            if (type == PackageType::PKG_HANDSHAKE) Greet();
            if (type != PackageType::PKG_DATA || body.empty()) continue;
            if ((body[0] >> 1) != static_cast<uint8_t>(MessageType::MSG_REQUEST)) continue;
            size_t offset = 1;
            const auto id = MessageProtocol::readVarint(body, offset);
            if (!id) continue;
            std::vector<uint8_t> message{static_cast<uint8_t>(static_cast<uint8_t>(MessageType::MSG_RESPONSE) << 1)};
            MessageProtocol::writeVarint(message, *id);
            std::vector<uint8_t> answer(_answer.begin(), _answer.end());
            Crypt::encrypt(std::span<uint8_t>(answer));
            message.insert(message.end(), answer.begin(), answer.end());
            Write(PackageProtocol::encode(PackageType::PKG_DATA, message));
            ++_answered;
        }
    }
    void Serve() {
        if (!WaitReadable(_listener)) return;
        _connection = ::accept(_listener, nullptr, nullptr);
        if (_connection < 0) return;
        bool greeted = false;
        std::vector<uint8_t> pending;
        uint8_t buffer[512];
        while (WaitReadable(_connection)) {
            const ssize_t n = ::recv(_connection, buffer, sizeof buffer, 0);
            if (n <= 0) {
                _sawClose = n == 0;
                return;
            }
            if (_mode == PeerMode::ANSWER_EVERY_REQUEST) {
                pending.insert(pending.end(), buffer, buffer + n);
                AnswerRequests(pending);
                continue;
            }
            // The first bytes are the client's handshake, whatever they hold.
            if (!std::exchange(greeted, true)) Greet();
        }
    }

    PeerMode _mode;
    std::string _answer;
    int _listener = -1;
    int _connection = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<bool> _sawClose{false};
    std::atomic<int> _answered{0};
    std::thread _thread;
};

} // namespace test_support
