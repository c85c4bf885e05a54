// Protocol: each received package is handled by type and state; data and binary packages are decoded and
// dispatched under the connection lock, and bytes that break the layout close the connection.
#include "net/client/Protocol.h"

#include <stdexcept>

#include "net/client/HeartBeatService.h"
#include "net/client/MessageProtocol.h"
#include "net/client/NetDiagnostics.h"
#include "net/client/PackageProtocol.h"
#include "net/client/PomeloClient.h"
#include "net/client/Protobuf.h"

Protocol::Protocol(PomeloClient* pc, engine::TcpSocket* socket, std::weak_ptr<void> owner, uint32_t maxBodyLength)
    : pc_(pc),
      owner_(owner),
      transporter_(
          socket, owner, [this](std::vector<uint8_t>&& package) { processMessage(std::move(package)); },
          [this] {
              if (pc_) pc_->disconnect();
          },
          maxBodyLength),
      handshake_(this) {}

Protocol::~Protocol() { close(); }

void Protocol::start(const NetJson& user, HandShakeService::Callback callback) {
    // The state is set before the request leaves, so that a fast reply finds it.
    state_ = ProtocolState::handshaking;
    transporter_.start();
    handshake_.request(user, std::move(callback));
}

void Protocol::send(PackageType type) { send(type, {}); }

void Protocol::send(PackageType type, std::span<const uint8_t> body) {
    if (state() == ProtocolState::closed) return;
    transporter_.send(PackageProtocol::encode(type, body));
}

bool Protocol::send(const std::string& route, uint32_t id, const NetJson& msg) {
    if (route.size() > MessageProtocol::MaxRouteLength) throw std::invalid_argument("Route is too long!");
    if (state() != ProtocolState::working || !pc_) return false;
    std::lock_guard guard(lock());
    if (!messageProtocol_) return false;
    auto package = messageProtocol_->encodePackage(route, id, msg);
    if (state() != ProtocolState::closed) transporter_.send(std::move(package));
    return true;
}

bool Protocol::sendPlaintext(const std::string& route, uint32_t id, std::span<const uint8_t> bytes) {
    if (route.size() > MessageProtocol::MaxRouteLength) throw std::invalid_argument("Route is too long!");
    if (state() != ProtocolState::working || !pc_) return false;
    std::lock_guard guard(lock());
    if (!messageProtocol_) return false;
    send(PackageType::PKG_PLAINTEXT, messageProtocol_->compositePlaintext(route, id, bytes));
    return true;
}

std::recursive_mutex& Protocol::lock() { return pc_ ? pc_->Lock() : ownLock_; }

HeartBeatService* Protocol::heartBeatService() const {
    std::lock_guard lock(lifeMutex_);
    return heartBeatService_.get();
}

void Protocol::resetTimeout() {
    if (HeartBeatService* hb = heartBeatService()) hb->resetTimeout();
}

void Protocol::fail(const std::string& line) {
    NetDiagnostic(line);
    close();
    if (pc_) pc_->disconnect();
}

void Protocol::processMessage(std::vector<uint8_t> bytes) {
    if (state() == ProtocolState::closed || bytes.size() < PackageProtocol::HeadLength) return;
    const auto type = static_cast<PackageType>(bytes[0]);
    std::span<uint8_t> body(bytes.data() + PackageProtocol::HeadLength, bytes.size() - PackageProtocol::HeadLength);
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
            if (state() != ProtocolState::working || !pc_) return;
            resetTimeout();
            std::lock_guard guard(lock());
            if (!messageProtocol_) return;
            try {
                if (auto message = messageProtocol_->decode(body)) pc_->processMessage(std::move(*message));
            } catch (const std::exception& error) {
                fail(std::string("malformed data message, closing the connection: ") + error.what());
            }
            return;
        }
        case PackageType::PKG_KICK:
            if (pc_) pc_->disconnect();
            close();
            return;
        case PackageType::PKG_PLAINTEXT:
            // Before the handshake no push handler exists, so an early binary package is ignored.
            if (state() != ProtocolState::working || !pc_) return;
            resetTimeout();
            {
                std::lock_guard guard(lock());
                pc_->processPlaintextMessage(body);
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
        messageProtocol_ = std::make_unique<MessageProtocol>(reply->dict, std::move(reply->serverProtos),
                                                             std::move(reply->clientProtos));
    }
    {
        std::lock_guard lock(lifeMutex_);
        heartBeatService_ = std::make_unique<HeartBeatService>(
            reply->heartbeatSeconds * 1000, [this] { send(PackageType::PKG_HEARTBEAT); },
            [this] {
                if (pc_) pc_->disconnect();
            },
            HeartBeatService::MonotonicMilliseconds, owner_);
        if (state() == ProtocolState::closed) return;
        if (reply->heartbeatSeconds > 0) heartBeatService_->start();
    }
    handshake_.ack();
    ProtocolState expected = ProtocolState::handshaking;
    state_.compare_exchange_strong(expected, ProtocolState::working);
    if (state() != ProtocolState::working) return;
    std::lock_guard guard(lock());
    handshake_.invokeCallback(reply->user);
}

void Protocol::close() {
    transporter_.close();
    state_ = ProtocolState::closed;
    std::lock_guard lock(lifeMutex_);
    if (heartBeatService_) heartBeatService_->stop();
}
