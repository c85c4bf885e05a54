// PomeloClient: one connection attempt to the game server: connect, handshake, requests, notifies, pushes.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "net/client/EventManager.h"
#include "net/client/HandShakeService.h"
#include "net/client/NetWorkState.h"
#include "records/json/NetJson.h"

namespace engine {
class TcpSocket;
}
class Protocol;
struct Message;

/// Created through Create (shared ownership: socket and timer threads keep it alive while they run in it).
/// A disposed client is never reused. Threads: see the connection manager; `Lock` is shared with it.
class PomeloClient : public std::enable_shared_from_this<PomeloClient> {
public:
    using StateHandler = std::function<void(NetWorkState state)>;

    /// Request ids wrap before this, so their varint always fits the binary message's 4-byte id field.
    static constexpr uint32_t RequestIdLimit = 1u << 28;

    /// `lock` guards the request and push maps; a new lock when none is given.
    static std::shared_ptr<PomeloClient> Create(std::shared_ptr<std::recursive_mutex> lock = nullptr);
    ~PomeloClient();
    PomeloClient(const PomeloClient&) = delete;
    PomeloClient& operator=(const PomeloClient&) = delete;

    // ---- connection ----

    /// Connects (blocking the calling thread at most timeoutMSec). A failed lookup sets ERROR; no usable
    /// address throws std::runtime_error "can not parse hostName : " + host; `callback` runs on the
    /// connect thread once the TCP connection is up.
    void initClient(const std::string& host, int port, std::function<void()> callback = {});
    /// Starts the handshake on the open connection; false (with a line on standard output) without one.
    bool connect(const NetJson& user, HandShakeService::Callback handshakeCallback);
    bool connect(HandShakeService::Callback handshakeCallback) { return connect(NetJson::object(), std::move(handshakeCallback)); }
    /// Disposes the client and announces DISCONNECTED (on every call).
    void disconnect();

    NetWorkState netWorkState() const { return _netWorkState.load(); }
    /// NetWorkStateChangedEvent: handlers run on the thread that changed the state; returns an id.
    int AddNetWorkStateChangedHandler(StateHandler handler);
    void RemoveNetWorkStateChangedHandler(int id);
    bool disposed() const { return _disposed.load(); }
    /// The connect wait in milliseconds (16000 unless changed before initClient).
    int timeoutMSec() const { return _timeoutMSec; }
    void setTimeoutMSec(int ms) { _timeoutMSec = ms; }

    // ---- messaging ----

    /// Sends a JSON request and registers `callback` under its id; returns the id, or 0 when the message was
    /// dropped (the handshake has not completed or the connection closed; nothing is registered then).
    /// Throws std::logic_error without a connection and std::invalid_argument "Route is too long!".
    uint32_t request(const std::string& route, const NetJson& msg, EventManager::ResponseCallback callback);
    /// The same with a binary body (`PKG_PLAINTEXT`); the answer is a JSON response.
    uint32_t request(const std::string& route, std::span<const uint8_t> bytes, EventManager::ResponseCallback callback);
    /// Sends with id 0; nothing is registered. Throws as request does.
    void notify(const std::string& route, const NetJson& msg);
    void notify(const std::string& route, std::span<const uint8_t> bytes);
    void on(const std::string& route, EventManager::JsonHandler handler);
    void on(const std::string& route, EventManager::BytesHandler handler);

    /// Dispatch of one decoded message (receive thread, under the lock); errors of handlers are caught.
    void processMessage(Message&& message);
    /// Dispatch of one binary push body: [route length][route][payload].
    void processPlaintextMessage(std::span<const uint8_t> bytes);

    std::recursive_mutex& Lock() { return *_lock; }
    EventManager& eventManager() { return *_eventManager; }
    /// The protocol once the TCP connection came up, else null.
    Protocol* protocol() const;
    /// The next request id that request() will use.
    uint32_t nextRequestId() const { return _reqId; }
    /// Test hook: the next id to use (wrapping tests).
    void setNextRequestId(uint32_t id) { _reqId = id == 0 || id >= RequestIdLimit ? 1 : id; }
    /// Test and fuzz hook: a protocol without a socket, fed through Protocol::processMessage.
    Protocol& attachProtocolWithoutSocket();

private:
    explicit PomeloClient(std::shared_ptr<std::recursive_mutex> lock);
    void setState(NetWorkState state);
    void dispose();
    void onConnectOutcome(bool ok, const std::string& error, std::function<void()> callback);
    uint32_t takeRequestId();
    /// Takes an id, keeps `callback` under it and sends with `send(protocol, id)`; the callback is dropped again
    /// when the send fails or throws. The id, or 0 when nothing was sent.
    template <class Send>
    uint32_t sendRequest(EventManager::ResponseCallback callback, Send&& send);
    Protocol* requireProtocol() const;

    std::shared_ptr<std::recursive_mutex> _lock;
    std::unique_ptr<EventManager> _eventManager;
    std::atomic<NetWorkState> _netWorkState{NetWorkState::CLOSED};
    std::atomic<bool> _disposed{false};
    int _timeoutMSec = 16000;
    uint32_t _reqId = 1;

    std::mutex _handlersMutex;
    std::vector<std::pair<int, StateHandler>> _handlers;
    int _nextHandlerId = 1;

    mutable std::mutex _lifeMutex;
    std::unique_ptr<engine::TcpSocket> _socket;
    std::unique_ptr<Protocol> _protocol;

    std::mutex _connectMutex;
    std::condition_variable _connectSignal;
    bool _connectSignalled = false;
    bool _connectWaitOver = false;
};
