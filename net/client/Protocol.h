// Protocol: protocol states, package handling (handshake, heartbeat, data, kick, binary) and sending.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "net/client/HandShakeService.h"
#include "net/client/Package.h"
#include "net/client/Transporter.h"
#include "records/json/NetJson.h"

namespace engine {
class TcpSocket;
}
class PomeloClient;
class HeartBeatService;
class MessageProtocol;

enum class ProtocolState : uint8_t { start = 1, handshaking = 2, working = 3, closed = 4 };

/// Owned by its PomeloClient; lives as long as the client. Received packages arrive one at a time on the
/// read thread; sends come from any thread.
class Protocol {
public:
    /// The heartbeat used when the server announces none (0 or less): liveness is never switched off, since a
    /// connection that went silent (a lost peer, a package cut short) must fail within a bound.
    static constexpr int64_t FallbackHeartbeatSeconds = 30;

    /// `socket` may be null for a protocol fed only through processMessage (tests, fuzzing).
    Protocol(PomeloClient* pc, engine::TcpSocket* socket, std::weak_ptr<void> owner,
             uint32_t maxBodyLength = Transporter::DefaultMaxBodyLength);
    ~Protocol();

    /// Sets `handshaking`, issues the first read, then sends the handshake request.
    void start(const NetJson& user, HandShakeService::Callback callback);
    /// Frames and sends; ignored once closed.
    void send(PackageType type);
    void send(PackageType type, std::span<const uint8_t> body);
    /// Sends a JSON request (id > 0) or notify (id 0) in `working` only; false when dropped.
    /// Throws std::invalid_argument "Route is too long!", or NetProtocolError for a body longer than a package
    /// holds (nothing sent, nothing recorded).
    bool send(const std::string& route, uint32_t id, const NetJson& msg);
    /// The same for a binary request or notify (`PKG_PLAINTEXT`).
    bool sendPlaintext(const std::string& route, uint32_t id, std::span<const uint8_t> bytes);
    /// Handles one whole received package (header included), deciphering it in place. `padded`:
    /// Transporter::Padding readable bytes follow it (as the transporter hands packages on), so its JSON body
    /// is read where it lies.
    void processMessage(std::span<uint8_t> package, bool padded = false);
    /// The same for a package held on its own (tests, fuzzing).
    void processMessage(std::vector<uint8_t> package) { processMessage(std::span<uint8_t>(package), false); }
    void close();

    PomeloClient* getPomeloClient() const { return _pc; }
    ProtocolState state() const { return _state.load(); }
    Transporter& transporter() { return _transporter; }
    /// The heartbeat service once the handshake reply was accepted, else null.
    HeartBeatService* heartBeatService() const;
    /// The message codec once the handshake reply was accepted, else null (read under the client's lock).
    MessageProtocol* messageProtocol() const { return _messageProtocol.get(); }

private:
    void handshakeReply(std::span<const uint8_t> body);
    void resetTimeout();
    void fail(const std::string& line);
    /// The connection lock: the client's, or a lock of its own when there is no client.
    std::recursive_mutex& lock();

    PomeloClient* _pc;
    std::weak_ptr<void> _owner;
    Transporter _transporter;
    HandShakeService _handshake;
    std::atomic<ProtocolState> _state{ProtocolState::start};
    std::recursive_mutex _ownLock;
    mutable std::mutex _lifeMutex;
    std::unique_ptr<HeartBeatService> _heartBeatService;
    std::unique_ptr<MessageProtocol> _messageProtocol;
};
