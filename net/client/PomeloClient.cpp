// PomeloClient: the connect wait, the state event, disposal at most once, and request/notify/push dispatch.
#include "net/client/PomeloClient.h"

#include <chrono>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/net/HostLookup.h"
#include "engine/net/TcpSocket.h"
#include "net/client/Message.h"
#include "net/client/NetDiagnostics.h"
#include "net/client/Protocol.h"

// Drives one connection to the game server from host lookup to disposal, and routes messages
// between callers and the Protocol. initClient blocks its thread until onConnectOutcome has built
// the Protocol or the wait ends; connect then starts the handshake, and requests leave with ids
// under which their callbacks wait in the EventManager. Incoming messages come back through
// processMessage and processPlaintextMessage. The shared recursive lock covers request ids and
// callbacks, _lifeMutex the socket and protocol, _connectMutex the wait flags, and _handlersMutex
// the state handlers.
std::shared_ptr<PomeloClient> PomeloClient::Create(std::shared_ptr<std::recursive_mutex> lock) {
    return std::shared_ptr<PomeloClient>(new PomeloClient(lock ? std::move(lock) : std::make_shared<std::recursive_mutex>()));
}

// _lock is declared before _eventManager and so is initialised first; in the other order the
// EventManager would be given a null lock.
PomeloClient::PomeloClient(std::shared_ptr<std::recursive_mutex> lock)
    : _lock(std::move(lock)), _eventManager(std::make_unique<EventManager>(_lock)) {}

PomeloClient::~PomeloClient() {
    // Worker threads keep the client alive while they run in it, so nothing of it is in use here.
    if (_protocol) _protocol->close();
    // The protocol was built on this raw socket pointer, so it is closed before the socket.
    if (_socket) _socket->Close();
}

int PomeloClient::AddNetWorkStateChangedHandler(StateHandler handler) {
    std::lock_guard lock(_handlersMutex);
    _handlers.emplace_back(_nextHandlerId, std::move(handler));
    return _nextHandlerId++;
}

void PomeloClient::RemoveNetWorkStateChangedHandler(int id) {
    std::lock_guard lock(_handlersMutex);
    std::erase_if(_handlers, [id](const auto& h) { return h.first == id; });
}

void PomeloClient::setState(NetWorkState state) {
    _netWorkState = state;
    // Handlers run on a copy, with the mutex released, so a handler may add or remove handlers
    // without deadlock. One removed meanwhile by another thread can still get this one call.
    std::vector<StateHandler> handlers;
    {
        std::lock_guard lock(_handlersMutex);
        for (const auto& h : _handlers) handlers.push_back(h.second);
    }
    for (const auto& handler : handlers)
        if (handler) handler(state);
}

Protocol* PomeloClient::protocol() const {
    std::lock_guard lock(_lifeMutex);
    return _protocol.get();
}

Protocol& PomeloClient::attachProtocolWithoutSocket() {
    std::lock_guard lock(_lifeMutex);
    if (!_protocol) _protocol = std::make_unique<Protocol>(this, nullptr, weak_from_this());
    return *_protocol;
}

void PomeloClient::initClient(const std::string& host, int port, std::function<void()> callback) {
    {
        std::lock_guard lock(_connectMutex);
        _connectSignalled = false;
        _connectWaitOver = false;
    }
    setState(NetWorkState::CONNECTING);

    const engine::HostLookupResult lookup = engine::HostLookup::Resolve(host);
    if (!lookup.ok) {
        setState(NetWorkState::ERROR);
        return;
    }
    const auto address = engine::HostLookup::PreferIPv4(lookup.addresses);
    // The range is checked before the cast to uint16_t below, which would turn port 70000 into
    // 4464.
    if (!address || port < 0 || port > 65535) throw std::runtime_error("can not parse hostName : " + host);

    engine::TcpSocket* socket = nullptr;
    {
        std::lock_guard lock(_lifeMutex);
        // dispose sets the flag before it takes _lifeMutex to close the socket. So either this
        // check sees the flag, or dispose finds the new socket and closes it; no open socket slips
        // between the two.
        if (disposed()) return;
        _socket = std::make_unique<engine::TcpSocket>(address->family);
        socket = _socket.get();
    }
    // The socket belongs to the client, so a shared pointer in its callback would form an
    // ownership cycle. The weak one is locked for the length of the outcome.
    std::weak_ptr<PomeloClient> weak = weak_from_this();
    const bool started = socket->ConnectAsync(*address, static_cast<uint16_t>(port),
                                              [weak, callback](bool ok, const std::string& error) {
                                                  if (auto self = weak.lock()) self->onConnectOutcome(ok, error, callback);
                                              });
    if (!started) return;

    std::unique_lock lock(_connectMutex);
    // The predicate catches an outcome that arrived before the wait began, as well as spurious
    // wakeups. dispose raises the same flag, so a disconnect from another thread also ends the
    // wait.
    const bool signalled = _connectSignal.wait_for(lock, std::chrono::milliseconds(_timeoutMSec),
                                                   [this] { return _connectSignalled; });
    _connectWaitOver = true;
    if (!signalled) {
        // setState runs foreign handlers and dispose locks _connectMutex, which is not recursive,
        // so the lock must go first. The state check covers an outcome that passed its own late
        // check just before the timeout and has already announced CONNECTED or ERROR.
        lock.unlock();
        const NetWorkState state = netWorkState();
        if (state != NetWorkState::CONNECTED && state != NetWorkState::ERROR) {
            setState(NetWorkState::TIMEOUT);
            dispose();
        }
    }
}

void PomeloClient::onConnectOutcome(bool ok, const std::string& error, std::function<void()> callback) {
    {
        std::lock_guard lock(_connectMutex);
        if (_connectWaitOver) return;  // the wait timed out: a late outcome changes nothing
    }
    if (ok && !disposed()) {
        {
            std::lock_guard lock(_lifeMutex);
            // The protocol exists before CONNECTED is announced, so a state handler or the
            // callback can already call connect.
            _protocol = std::make_unique<Protocol>(this, _socket.get(), weak_from_this());
        }
        setState(NetWorkState::CONNECTED);
        if (callback) callback();
    } else {
        NetDiagnostic("PomeloClient connect failed: " + error);
        if (netWorkState() != NetWorkState::TIMEOUT) setState(NetWorkState::ERROR);
        dispose();
    }
    // Signalled last, so on success initClient does not return within its timeout until the
    // handlers and the callback have run.
    std::lock_guard lock(_connectMutex);
    _connectSignalled = true;
    _connectSignal.notify_all();
}

bool PomeloClient::connect(const NetJson& user, HandShakeService::Callback handshakeCallback) {
    Protocol* p = protocol();
    if (!p) {
        NetDiagnostic("PomeloClient.connect: no connection to start the handshake on");
        return false;
    }
    // A user value that is not an object is replaced by an empty object, and the text of a caught
    // error goes to the diagnostic line.
    return engine::Log::Guarded([&] { p->start(user.is_object() ? user : NetJson::object(), std::move(handshakeCallback)); },
                                [](std::string_view what) { NetDiagnostic(what); });
}

void PomeloClient::dispose() {
    // The exchange lets one caller through, even when several threads dispose at once.
    if (_disposed.exchange(true)) return;
    {
        // A connect wait in progress ends at once: its socket is about to close.
        std::lock_guard lock(_connectMutex);
        _connectSignalled = true;
        _connectSignal.notify_all();
    }
    Protocol* p = protocol();
    if (p) p->close();
    _eventManager->Dispose();
    // Taken only now because protocol() above locks the same non-recursive mutex.
    std::lock_guard lock(_lifeMutex);
    if (_socket) _socket->Close();
}

void PomeloClient::disconnect() {
    dispose();
    setState(NetWorkState::DISCONNECTED);
}

Protocol* PomeloClient::requireProtocol() const {
    Protocol* p = protocol();
    if (!p) throw std::logic_error("no connection to the game server");
    return p;
}

uint32_t PomeloClient::takeRequestId() {
    // Skip an id still waiting for its answer once the counter has wrapped.
    for (;;) {
        // Callers hold _lock, so choosing an id and registering it is one step. After 268435455
        // the counter returns to 1; 0 is never handed out, because it marks a notify and a dropped
        // request.
        const uint32_t id = _reqId;
        _reqId = _reqId + 1 >= RequestIdLimit ? 1 : _reqId + 1;
        if (!_eventManager->HasCallBack(id)) return id;
    }
}

template <class Send>
uint32_t PomeloClient::sendRequest(EventManager::ResponseCallback callback, Send&& send) {
    Protocol* p = requireProtocol();
    // Held from choosing the id until the send returns. The mutex is recursive, so a callback that
    // already runs under it can issue another request.
    std::lock_guard guard(*_lock);
    const uint32_t id = takeRequestId();
    _eventManager->AddCallBack(id, std::move(callback));
    // The callback goes again when the send fails or throws: no answer can come for it.
    struct Dropped {
        EventManager& events;
        uint32_t id;
        bool sent = false;
        ~Dropped() {
            if (!sent) events.RemoveCallBack(id);
        }
    } dropped{*_eventManager, id};
    // dropped is destroyed before guard, so a failed or throwing send removes the callback while
    // the lock is still held.
    dropped.sent = send(*p, id);
    return dropped.sent ? id : 0;
}

uint32_t PomeloClient::request(const std::string& route, const NetJson& msg, EventManager::ResponseCallback callback) {
    return sendRequest(std::move(callback), [&](Protocol& p, uint32_t id) { return p.send(route, id, msg); });
}

uint32_t PomeloClient::request(const std::string& route, std::span<const uint8_t> bytes,
                               EventManager::ResponseCallback callback) {
    return sendRequest(std::move(callback),
                       [&](Protocol& p, uint32_t id) { return p.sendPlaintext(route, id, bytes); });
}

// The result of send is discarded, so a caller does not learn that a notify was dropped.
void PomeloClient::notify(const std::string& route, const NetJson& msg) { requireProtocol()->send(route, 0, msg); }

void PomeloClient::notify(const std::string& route, std::span<const uint8_t> bytes) {
    requireProtocol()->sendPlaintext(route, 0, bytes);
}

void PomeloClient::on(const std::string& route, EventManager::JsonHandler handler) {
    _eventManager->AddOnEvent(route, std::move(handler));
}

void PomeloClient::on(const std::string& route, EventManager::BytesHandler handler) {
    _eventManager->AddOnEvent(route, std::move(handler));
}

void PomeloClient::processMessage(Message&& message) {
    engine::Log::Guarded(
        [&] {
            // Other message types are ignored. The response data is moved out, so the message must
            // not be used afterwards.
            if (message.type == MessageType::MSG_RESPONSE) _eventManager->InvokeCallBack(message.id, std::move(message.data));
            else if (message.type == MessageType::MSG_PUSH) _eventManager->InvokeOnEvent(message.route, message.data);
        },
        [](std::string_view what) { NetDiagnostic("processMessage handle Error : " + std::string(what)); });
}

void PomeloClient::processPlaintextMessage(std::span<const uint8_t> bytes) {
    const auto report = [](std::string_view what) {
        NetDiagnostic("processPlaintextMessage handle Error : " + std::string(what));
    };
    if (bytes.empty()) return report("empty binary message");
    // For the bytes 03 'a' '.' 'b' 01 02, n is 3, at least 4 bytes are needed, the route is "a.b"
    // and the payload is the last two bytes. An empty route or payload is accepted.
    const size_t n = bytes[0];
    if (bytes.size() < n + 1) return report("binary message shorter than its route");
    const std::string route(reinterpret_cast<const char*>(bytes.data() + 1), n);
    // The payload is a view into the caller's bytes, not a copy made here.
    engine::Log::Guarded([&] { _eventManager->InvokeOnEvent(route, bytes.subspan(1 + n)); }, report);
}
