// Protocol: each received package is handled by type and state; data and binary packages are decoded and
// dispatched under the connection lock, and bytes that break the layout close the connection.
#include "net/client/Protocol.h"

#include <stdexcept>

#include "net/client/HeartBeatService.h"
#include "net/client/MessageProtocol.h"
#include "net/client/NetDiagnostics.h"
#include "net/client/PackageProtocol.h"
#include "net/client/PomeloClient.h"
#include "records/json/NetReply.h"

// A JSON body ends where its package ends, so the transporter's padding is the reader's.
static_assert(Transporter::Padding >= NetReplyReader::Padding);

// Runs the client side of a connection's protocol, from handshake to close. Bytes cut into
// packages by the transporter reach `processMessage`, which picks a handler from the package type
// and the current state. An accepted handshake reply builds the message codec and the heartbeat
// service, then moves the state from `handshaking` to `working`, the state that route sends and
// data handling require. The codec is used under the connection lock, while a separate mutex
// guards the heartbeat pointer. A close can arrive from another thread at any step, so state
// checks are repeated after slow steps.
Protocol::Protocol(PomeloClient* pc, engine::TcpSocket* socket, std::weak_ptr<void> owner, uint32_t maxBodyLength)
    : _pc(pc),
      _owner(owner),
      _transporter(
          socket, owner, [this](std::span<uint8_t> package) { processMessage(package, true); },
          [this] {
              if (_pc) _pc->disconnect();
          },
          maxBodyLength),
      _handshake(this) {}

Protocol::~Protocol() { close(); }

void Protocol::start(const NetJson& user, HandShakeService::Callback callback) {
    // The state is set before the request leaves, so that a fast reply finds it.
    _state = ProtocolState::handshaking;
    // The first read is issued before the request goes out, so a reply finds a read already
    // waiting.
    _transporter.start();
    _handshake.request(user, std::move(callback));
}

void Protocol::send(PackageType type) { send(type, {}); }

void Protocol::send(PackageType type, std::span<const uint8_t> body) {
    // Needs no `working` state, because handshake and heartbeat packages pass through here too.
    if (state() == ProtocolState::closed) return;
    _transporter.send(PackageProtocol::encode(type, body));
}

bool Protocol::send(const std::string& route, uint32_t id, const NetJson& msg) {
    // The length check precedes the state check, so too long a route throws even while the
    // connection is not working.
    if (route.size() > MessageProtocol::MaxRouteLength) throw std::invalid_argument("Route is too long!");
    if (state() != ProtocolState::working || !_pc) return false;
    // The lock is recursive: a handler running under it on the read thread can send without
    // blocking itself.
    std::lock_guard guard(lock());
    if (!_messageProtocol) return false;
    auto package = _messageProtocol->encodePackage(route, id, msg);
    // `close` does not take the connection lock, so the state may have changed while the message
    // was being encoded.
    if (state() != ProtocolState::closed) _transporter.send(std::move(package));
    return true;
}

bool Protocol::sendPlaintext(const std::string& route, uint32_t id, std::span<const uint8_t> bytes) {
    if (route.size() > MessageProtocol::MaxRouteLength) throw std::invalid_argument("Route is too long!");
    if (state() != ProtocolState::working || !_pc) return false;
    std::lock_guard guard(lock());
    if (!_messageProtocol) return false;
    send(PackageType::PKG_PLAINTEXT, _messageProtocol->compositePlaintext(route, id, bytes));
    return true;
}

std::recursive_mutex& Protocol::lock() { return _pc ? _pc->Lock() : _ownLock; }

HeartBeatService* Protocol::heartBeatService() const {
    std::lock_guard lock(_lifeMutex);
    return _heartBeatService.get();
}

void Protocol::resetTimeout() {
    if (HeartBeatService* hb = heartBeatService()) hb->resetTimeout();
}

// Closes before telling the client, so the state is already `closed` when `disconnect` runs.
void Protocol::fail(const std::string& line) {
    NetDiagnostic(line);
    close();
    if (_pc) _pc->disconnect();
}

void Protocol::processMessage(std::span<uint8_t> package, bool padded) {
    // Rejects a package shorter than its header, so reading byte 0 and cutting off the body stay
    // in range. A type byte matching no case falls through the switch and is ignored.
    if (state() == ProtocolState::closed || package.size() < PackageProtocol::HeadLength) return;
    const auto type = static_cast<PackageType>(package[0]);
    const std::span<uint8_t> body = package.subspan(PackageProtocol::HeadLength);
    switch (type) {
        case PackageType::PKG_HANDSHAKE:
            if (state() == ProtocolState::handshaking) handshakeReply(body);
            return;
        case PackageType::PKG_HANDSHAKE_ACK:
            return;
        case PackageType::PKG_HEARTBEAT:
            if (state() == ProtocolState::working) resetTimeout();
            return;
        case PackageType::PKG_DATA: {
            if (state() != ProtocolState::working || !_pc) return;
            // The timeout is reset before waiting for the lock, so a long holder of the lock does
            // not make a live connection look silent.
            resetTimeout();
            std::lock_guard guard(lock());
            if (!_messageProtocol) return;
            // Three outcomes: an error closes the connection, an empty optional means there is
            // nothing to dispatch, and a message goes to the client.
            engine::Result<std::optional<Message>> message = _messageProtocol->decode(body, padded);
            if (!message) fail("malformed data message, closing the connection: " + message.Error());
            else if (*message) _pc->processMessage(std::move(**message));
            return;
        }
        case PackageType::PKG_KICK:
            if (_pc) _pc->disconnect();
            close();
            return;
        case PackageType::PKG_PLAINTEXT:
            // Before the handshake no push handler exists, so an early binary package is ignored.
            if (state() != ProtocolState::working || !_pc) return;
            resetTimeout();
            {
                std::lock_guard guard(lock());
                _pc->processPlaintextMessage(body);
            }
            return;
    }
}

void Protocol::handshakeReply(std::span<const uint8_t> body) {
    auto reply = HandShakeService::parseReply(body);
    if (!reply) {
        // A rejected handshake would leave a dead socket; closing lets the owner see the failure and retry.
        fail("Handshake error! Please check your handshake config.");
        return;
    }
    {
        std::lock_guard guard(lock());
        _messageProtocol = std::make_unique<MessageProtocol>(reply->dict, std::move(reply->serverProtos),
                                                             std::move(reply->clientProtos));
    }
    {
        std::lock_guard lock(_lifeMutex);
        // An announced 5 gives an interval of 5000 ms; 0 or -1 gives the fallback of 30 seconds,
        // 30000 ms.
        const int64_t heartbeatSeconds = reply->heartbeatSeconds > 0 ? reply->heartbeatSeconds : FallbackHeartbeatSeconds;
        _heartBeatService = std::make_unique<HeartBeatService>(
            heartbeatSeconds * 1000, [this] { send(PackageType::PKG_HEARTBEAT); },
            [this] {
                if (_pc) _pc->disconnect();
            },
            HeartBeatService::MonotonicMilliseconds, _owner);
        // `close` sets the state before it takes `_lifeMutex`. Either this check sees `closed` and
        // the service is not started, or `close` gets the mutex afterwards and stops it.
        if (state() == ProtocolState::closed) return;
        _heartBeatService->start();
    }
    _handshake.ack();
    ProtocolState expected = ProtocolState::handshaking;
    // Exchanged rather than stored, so a close that came in during the steps above is not
    // overwritten with `working`.
    _state.compare_exchange_strong(expected, ProtocolState::working);
    if (state() != ProtocolState::working) return;
    std::lock_guard guard(lock());
    _handshake.invokeCallback(reply->user);
}

// May run more than once, for example from `fail` and again from the destructor.
void Protocol::close() {
    _transporter.close();
    _state = ProtocolState::closed;
    std::lock_guard lock(_lifeMutex);
    if (_heartBeatService) _heartBeatService->stop();
}
