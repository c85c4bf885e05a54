// NetManager: connection attempts on a worker thread, generation-stamped callbacks so an old client's events
// are ignored, and the fixed-step hand-over of every reply that has arrived.
#include "net/NetManager.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <charconv>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "core/save/DevicePathUtil.h"
#include "data/enums/ResultCode.h"
#include "engine/base/Log.h"
#include "engine/loop/Application.h"
#include "engine/loop/FrameWaker.h"
#include "net/NetKeySettings.h"
#include "net/NetManagerUtil.h"
#include "net/NetNotices.h"
#include "net/NetPacket.h"
#include "net/client/Crypt.h"
#include "net/client/PomeloClient.h"
#include "records/json/NetJson.h"
#include "records/json/NetValueRead.h"

namespace {

// Runs the client's link to the game server. ConnectToServer starts a detached thread; that thread
// and the client's callbacks put outcomes, replies and pushes into one Shared block under its
// lock, and RunFixedStep hands outcomes and replies to their callers, while pushes wait for
// GetPacket and GetPlainPacket. Events carry the generation of their connection and are dropped
// once that number is out of date. OnCreate must load the keys first, and push handlers and routes
// are set up only when a successful connect is handed over.
struct CallbackDataPair {
    NetManager::ResponseCallback Callback;
    NetReply Data;
};

// Made as JSON text and read back, so a caller reads it exactly as it reads a server's reply.
NetReply FailureReply(RESULT_CODE code, std::string_view reason) {
    NetJson reply = NetJson::object();
    reply["resultCode"] = static_cast<int32_t>(code);
    reply["netError"] = std::string(reason);
    return NetReply::FromJson(reply);
}

// Line ends and blanks go from the back, but only blanks from the front: " localhost \r" becomes
// "localhost". A string of nothing but such characters is emptied by the first loop, and the
// second then has nothing to do.
std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    size_t start = 0;
    while (start < s.size() && (s[start] == ' ' || s[start] == '\t')) ++start;
    return s.substr(start);
}

} // namespace

// State that must be reachable after the manager is gone: client callbacks and the connect thread
// hold it weakly and give up when it no longer exists. The mutex is also handed to the client, and
// it is recursive so that a callback run inside a call made under the lock can take it again.
struct NetManager::Shared {
    std::shared_ptr<std::recursive_mutex> _lock = std::make_shared<std::recursive_mutex>();
    // Raised by each connect and each Forget, never lowered. A first connect gets 1, Forget raises
    // it to 2 and the next connect gets 3, so a late event stamped 1 no longer matches.
    std::atomic<uint64_t> _generation{0};
    std::atomic<NetConnectionStep> _connectionState{NetConnectionStep::Disconnected};
    std::atomic<NetWorkState> _currentNetworkState{NetWorkState::CLOSED};
    // Both hook flags are set by network events and taken with an exchange in RunFixedStep, so the
    // windows are made there and not on the event's thread. Several events before one step give
    // one window.
    std::atomic<bool> _errorHookPending{false};
    std::atomic<bool> _disconnectHookPending{false};

    // Guarded by `_lock`.
    std::deque<NET_PACKET> _recvQueue;
    std::deque<NET_PLAIN_PACKET> _recvPlainQueue;
    // Requests that were sent and still wait, by request id. An entry leaves through its reply or
    // through FailPendingLocked, both of which move the callback out, so it is answered once.
    std::map<uint32_t, ResponseCallback> _requestCallbackMap;
    std::deque<CallbackDataPair> _responseQueue;
    // The _any form is required because std::condition_variable works only with a unique_lock over
    // std::mutex, and this lock is recursive.
    std::condition_variable_any _outcomeSignal;
    enum class Outcome { None, Connected, Failed };
    // `open` stays true after an outcome is known, until RunFixedStep takes the attempt, so
    // IsConnecting reports true up to the hand-over.
    struct Attempt {
        bool open = false;
        uint64_t generation = 0;
        EnterCallback callback;
        Outcome outcome = Outcome::None;
    } _attempt;

    /// Ends the main loop's sleep when a reply or a connect outcome is queued; set once, before any client.
    std::shared_ptr<engine::FrameWaker> _waker;
    int _wakeHandler = 0;

    void WakeMainThread() const {
        if (_waker) _waker->Wake();
    }

    // Main thread only.
    std::shared_ptr<PomeloClient> _netClient;
    std::map<std::string, std::string> _packetDestServerMap;
    int _connectTimeoutMSec = 16000;
    int _handshakeTimeoutMSec = 10000;
    bool _honourServerOverride = false;
    std::string _configurationError;
    std::filesystem::path _documentsFolder;
    std::filesystem::path _keyFile;

    bool Current(uint64_t gen) const { return gen == _generation.load(); }

    std::filesystem::path DocumentsFilePath(const std::string& name) const {
        if (!_documentsFolder.empty()) return _documentsFolder / name;
        return DevicePathUtil::PathForDocumentsFile(name);
    }

    // The caller holds the lock. The first outcome wins: once a timeout has stored Failed, a late
    // handshake cannot turn it into Connected. Waiters are notified even when nothing was stored,
    // since they check their own condition again.
    void SetOutcomeLocked(uint64_t gen, Outcome outcome) {
        if (_attempt.open && _attempt.generation == gen && _attempt.outcome == Outcome::None) {
            _attempt.outcome = outcome;
            WakeMainThread();
        }
        _outcomeSignal.notify_all();
    }

    /// Waits (lock held by `lock`) until attempt `gen` has an outcome or is gone; false when `limit` passed first.
    bool WaitForOutcome(std::unique_lock<std::recursive_mutex>& lock, uint64_t gen, std::chrono::milliseconds limit) {
        // wait_for releases the mutex one level while it sleeps, so the calling thread must hold
        // it exactly once. Held twice, the mutex would stay locked and no other thread could store
        // the outcome. A newer generation also ends the wait.
        return _outcomeSignal.wait_for(lock, limit, [&] {
            return !_attempt.open || _attempt.generation != gen || _attempt.outcome != Outcome::None || !Current(gen);
        });
    }

    // The caller holds the lock. Callbacks are only moved to the reply queue, so they run later in
    // RunFixedStep and not on the thread that noticed the loss. The map is cleared afterwards
    // because its entries are left with moved-from callbacks.
    void FailPendingLocked(std::string_view reason) {
        for (auto& [id, callback] : _requestCallbackMap)
            _responseQueue.push_back({std::move(callback), FailureReply(RESULT_CODE::ERR_NOT_ONLINE, reason)});
        if (!_requestCallbackMap.empty()) WakeMainThread();
        _requestCallbackMap.clear();
    }

    void OnNetworkStateChange(uint64_t gen, NetWorkState state) {
        if (!Current(gen)) return;
        // The exchange makes a repeated report harmless: a second DISCONNECTED in a row neither
        // fails requests again nor asks for another window.
        if (_currentNetworkState.exchange(state) == state) return;
        if (state == NetWorkState::ERROR) {
            _errorHookPending = true;
        } else if (state == NetWorkState::DISCONNECTED) {
            _connectionState = NetConnectionStep::Disconnected;
            std::lock_guard guard(*_lock);
            FailPendingLocked("connection lost");
            SetOutcomeLocked(gen, Outcome::Failed);
            _disconnectHookPending = true;
        }
    }

    // An attempt counts as connected when the handshake is answered, not when the socket opens.
    // The generation is compared under the lock, so Forget cannot run between the check and the
    // store.
    void OnHandshake(uint64_t gen) {
        std::lock_guard guard(*_lock);
        if (Current(gen)) SetOutcomeLocked(gen, Outcome::Connected);
    }

    void ConnectAttemptFailed(uint64_t gen) {
        std::lock_guard guard(*_lock);
        SetOutcomeLocked(gen, Outcome::Failed);
    }

    // Sorts a reply by its root: an object with members goes through unchanged, {} or null becomes
    // "empty reply", and anything else, such as an array or a number, becomes "malformed reply".
    // An unknown id is ignored, for example when the request was already failed by a disconnect.
    void ReceiveResponseCallback(uint64_t gen, NetReply&& data, uint32_t id) {
        std::lock_guard guard(*_lock);
        if (!Current(gen)) return;
        auto it = _requestCallbackMap.find(id);
        if (it == _requestCallbackMap.end()) return;
        // A reply without content still answers its caller, with a failure, so no waiting cover stays open.
        const NetValue root = data.Root();
        if (root.IsObject() && root.Size() > 0)
            _responseQueue.push_back({std::move(it->second), std::move(data)});
        else if (root.IsObject() || root.IsNull())
            _responseQueue.push_back({std::move(it->second), FailureReply(RESULT_CODE::ERR_FAIL, "empty reply")});
        else
            _responseQueue.push_back({std::move(it->second), FailureReply(RESULT_CODE::ERR_FAIL, "malformed reply")});
        _requestCallbackMap.erase(it);
        WakeMainThread();
    }

    // Takes only pushes that have content and a "PKT" member, which gives the packet its name; a
    // PKT that is not a string is named by its text form. Unlike a reply, a push does not wake the
    // main thread.
    void ReceivePushCallback(uint64_t gen, const NetReply& data) {
        std::lock_guard guard(*_lock);
        const NetValue root = data.Root();
        if (!Current(gen) || root.Size() == 0) return;
        const NetValue pkt = root["PKT"];
        if (!pkt.Exists()) return;
        const std::optional<std::string_view> name = pkt.GetString();
        // The document is shared with the queue, not copied; nothing is written into a push.
        _recvQueue.push_back(NET_PACKET{.Name = name ? std::string(*name) : pkt.Text(), .Message = nullptr, .Received = data, .Plaintext = {}});
    }

    void ReceivePlainPushCallback(uint64_t gen, const std::string& route, std::span<const uint8_t> bytes) {
        std::lock_guard guard(*_lock);
        if (!Current(gen)) return;
        // The bytes are copied because the queued packet outlives the span passed to this call.
        _recvPlainQueue.push_back({route, std::vector<uint8_t>(bytes.begin(), bytes.end())});
    }

    /// Forgets the client: later events of it are ignored, its waiting requests fail, and it is closed.
    std::shared_ptr<PomeloClient> Forget() {
        // Handed back instead of closed here, so that callers disconnect it after the lock is
        // released. By then the generation has moved on, and events caused by the closing are
        // ignored.
        std::shared_ptr<PomeloClient> old;
        {
            std::lock_guard guard(*_lock);
            _generation.fetch_add(1);
            FailPendingLocked("connection closed");
            // The attempt becomes Failed but stays open, so its callback still gets its `false`
            // from the next RunFixedStep.
            if (_attempt.open && _attempt.outcome == Outcome::None) _attempt.outcome = Outcome::Failed;
            _outcomeSignal.notify_all();
            old = std::move(_netClient);
            _netClient.reset();
        }
        return old;
    }
};

NetManager::NetManager(NetManagerDef definition) : _shared(std::make_shared<Shared>()) {
    _shared->_documentsFolder = std::move(definition.documentsFolder);
    _shared->_keyFile = std::move(definition.keyFile);
    _shared->_connectTimeoutMSec = definition.connectTimeoutMSec;
    _shared->_handshakeTimeoutMSec = definition.handshakeTimeoutMSec;
    _shared->_honourServerOverride = definition.honourServerOverride;
}

// Covers a manager destroyed without OnDestroy. After OnDestroy the client is already gone, Forget
// returns null and nothing is closed twice.
NetManager::~NetManager() {
    if (auto old = _shared->Forget()) old->disconnect();
}

void NetManager::OnCreate() {
    // Without a current Application there is no waker: WakeMainThread does nothing and replies
    // wait for the next OnFixedStep.
    if (engine::Application::HasCurrent()) {
        _shared->_waker = engine::CurrentFrameWaker();
        // A reply that arrives between frames is handed over then, not at the next frame's fixed step.
        _shared->_wakeHandler = engine::AddWakeHandler([this] { RunFixedStep(); });
    }
    const std::filesystem::path file = _shared->_keyFile.empty() ? NetKeySettings::DefaultPath() : _shared->_keyFile;
    const engine::Result<NetKeySettings> keys = NetKeySettings::Load(file);
    if (keys) {
        keys->Apply();
        _shared->_configurationError.clear();
        return;
    }
    // Without keys no session may start: a plain session would be refused by the server at best and readable on
    // the way at worst.
    Crypt::ClearKeys();
    // This stored text is what makes ConnectToServer refuse; a later OnCreate that loads the keys
    // clears it.
    _shared->_configurationError = keys.Error();
    engine::Log::Error("NetManager: " + keys.Error() + "; no connection to the game server will be made");
}

const std::string& NetManager::ConfigurationError() const { return _shared->_configurationError; }

void NetManager::OnDestroy() {
    // The handler captures `this`, so it has to be removed before the manager goes away.
    if (_shared->_wakeHandler != 0 && engine::Application::HasCurrent())
        engine::RemoveWakeHandler(_shared->_wakeHandler);
    _shared->_wakeHandler = 0;
    if (auto old = _shared->Forget()) old->disconnect();
    MonoSingleton<NetManager>::OnDestroy();
}

NetConnectionStep NetManager::ConnectionState() const { return _shared->_connectionState.load(); }
NetWorkState NetManager::CurrentNetworkState() const { return _shared->_currentNetworkState.load(); }
std::shared_ptr<PomeloClient> NetManager::Client() const { return _shared->_netClient; }
// Read only when ConnectToServer creates a client, so a change takes effect from the next connect.
void NetManager::SetConnectTimeoutMSec(int ms) { _shared->_connectTimeoutMSec = ms; }

bool NetManager::IsConnecting() const {
    std::lock_guard guard(*_shared->_lock);
    return _shared->_attempt.open;
}

// Reads the first two lines and ignores the rest: "localhost\r\n 3010 \n" gives host localhost and
// port 3010. Both lines are trimmed, so Windows line ends and stray blanks do no harm.
engine::Result<NetManager::ServerOverride> NetManager::ParseServerOverride(std::string_view text) {
    auto line = [&text] {
        const size_t end = text.find('\n');
        std::string out(text.substr(0, end));
        // Without a newline the rest is emptied, so the next call returns an empty line. npos + 1
        // would wrap to 0, remove nothing and read the host again as the port.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        return Trimmed(std::move(out));
    };
    ServerOverride result;
    result.host = line();
    const std::string port = line();
    int value = 0;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    // from_chars stops at the first character that is no digit, so "80x" yields 80 and is refused
    // only by the `end` comparison. "70000" parses whole and fails the range check.
    if (result.host.empty() || port.empty() || ec != std::errc() || end != port.data() + port.size() || value < 1 ||
        value > 65535)
        return engine::Error{"it must hold a host on its first line and a port (1-65535) on its second"};
    result.port = value;
    return result;
}

// Does nothing while a client exists, and the callback passed in is then not called. A failed
// attempt leaves its client in place too, so Disconnect or RemoveNetClient must come before a new
// try.
void NetManager::ConnectToServer(const std::string& host, int port, EnterCallback enterCallback) {
    if (_shared->_netClient) return;

    if (!_shared->_configurationError.empty()) {
        engine::Log::Error("NetManager: connect refused, the client has no cipher keys (" + _shared->_configurationError + ")");
        std::lock_guard guard(*_shared->_lock);
        const uint64_t gen = _shared->_generation.fetch_add(1) + 1;
        // The attempt is opened with its failure already set, so the caller hears `false` from
        // RunFixedStep, as with any other failed connect, and not from inside this call.
        _shared->_attempt = Shared::Attempt{true, gen, std::move(enterCallback), Shared::Outcome::Failed};
        return;
    }

    std::string targetHost = host;
    int targetPort = port;
    const std::filesystem::path overrideFile = _shared->DocumentsFilePath(std::string("alternativeServer") + ".txt");
    std::ifstream in;
    if (_shared->_honourServerOverride || NetNotices::Get().HonourServerOverride())
        in.open(overrideFile, std::ios::binary);
    if (in.is_open()) {
        // Two short lines are all the file may hold; a huge file is not read whole.
        std::string text(MaxServerOverrideBytes, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        // Cut to what was really read. Otherwise the zero bytes that fill the buffer would stick
        // to the port line and a short, valid file would be refused.
        text.resize(static_cast<size_t>(in.gcount()));
        const engine::Result<ServerOverride> parsed = ParseServerOverride(text);
        if (!parsed) {
            engine::Log::Warning("NetManager: " + overrideFile.string() + " ignored: " + parsed.Error());
        } else {
            targetHost = parsed->host;
            targetPort = parsed->port;
            engine::Log::Info("NetManager: server override from " + overrideFile.string() + ": " + targetHost + ":" +
                              std::to_string(targetPort));
        }
    }

    auto s = _shared;
    auto client = PomeloClient::Create(s->_lock);
    client->setTimeoutMSec(s->_connectTimeoutMSec);
    uint64_t gen = 0;
    {
        std::lock_guard guard(*s->_lock);
        // Number, client and attempt change under one lock, so no callback can pair the new
        // generation with the old attempt.
        gen = s->_generation.fetch_add(1) + 1;
        s->_netClient = client;
        s->_attempt = Shared::Attempt{true, gen, std::move(enterCallback), Shared::Outcome::None};
    }
    std::weak_ptr<Shared> weak = s;
    // Added before the thread starts, so no state change of this connect is missed.
    client->AddNetWorkStateChangedHandler([weak, gen](NetWorkState state) {
        if (auto live = weak.lock()) live->OnNetworkStateChange(gen, state);
    });

    // The connect wait (up to 16 s) runs here, never on the frame loop.
    std::weak_ptr<PomeloClient> weakClient = client;
    const auto handshakeLimit = std::chrono::milliseconds(std::max(0, s->_handshakeTimeoutMSec));
    // The thread holds the client strongly, so the client survives until initClient returns even
    // if the manager forgets it meanwhile. The callbacks below hold it weakly, since a client that
    // stored a strong pointer to itself would never be freed.
    std::thread([weak, client, weakClient, gen, targetHost, targetPort, handshakeLimit] {
        const bool failed = !engine::Log::Guarded(
            [&] {
                client->initClient(targetHost, targetPort, [weak, weakClient, gen] {
                    auto live = weak.lock();
                    auto c = weakClient.lock();
                    // If the manager dropped this client while it was connecting, the handshake is
                    // not even begun.
                    if (!live || !c || !live->Current(gen)) return;
                    live->_connectionState = NetConnectionStep::AproachToConnector;
                    const bool started = c->connect(NetJson::object(), [weak, gen](const NetJson&) {
                        if (auto l = weak.lock()) l->OnHandshake(gen);
                    });
                    if (!started) live->ConnectAttemptFailed(gen);
                });
            },
            [](std::string_view what) { engine::Log::Warning("NetManager: " + std::string(what)); });
        auto live = weak.lock();
        if (!live) return;
        // Judged after initClient has returned, so CONNECTING or CLOSED counts as failure just as
        // ERROR does. DISCONNECTED is not listed because OnNetworkStateChange stores Failed for
        // it, which ends the wait below.
        const NetWorkState state = client->netWorkState();
        if (failed || state == NetWorkState::ERROR || state == NetWorkState::TIMEOUT || state == NetWorkState::CONNECTING ||
            state == NetWorkState::CLOSED) {
            live->ConnectAttemptFailed(gen);
            return;
        }
        // Connected: a server that accepts and then never answers the handshake (or answers half of it) must not
        // hold the attempt open for ever.
        bool answered = false;
        {
            // The wait and the storing of Failed share one lock, so a handshake cannot slip in
            // between them. The lock is released before the client is disconnected.
            std::unique_lock lock(*live->_lock);
            answered = live->WaitForOutcome(lock, gen, handshakeLimit);
            if (!answered) live->SetOutcomeLocked(gen, Shared::Outcome::Failed);
        }
        if (!answered) {
            engine::Log::Warning("NetManager: the server did not answer the handshake in time; connection closed");
            client->disconnect();
        }
    }).detach();
}

void NetManager::Disconnect() {
    auto client = _shared->_netClient;
    if (!client) return;
    // Closed while its generation is still current, so a state event it raises now still counts.
    // RemoveNetClient then raises the generation and fails whatever is still waiting. The local
    // pointer keeps the client alive throughout.
    if (_shared->_currentNetworkState.load() != NetWorkState::DISCONNECTED) client->disconnect();
    RemoveNetClient();
    _shared->_connectionState = NetConnectionStep::Disconnected;
    NetNotices::Get().SetNetworkDisconnectState(true);
}

void NetManager::RemoveNetClient() {
    if (auto old = _shared->Forget()) old->disconnect();
}

// Must run after the connect, because the handlers are stamped with the generation of that moment.
// JSON pushes and byte pushes go to separate queues.
void NetManager::RegisterCallback() {
    auto client = _shared->_netClient;
    if (!client) return;
    std::lock_guard guard(*_shared->_lock);
    std::weak_ptr<Shared> weak = _shared;
    const uint64_t gen = _shared->_generation.load();
    client->on("jsonPush", EventManager::JsonHandler([weak, gen](const NetReply& data) {
        if (auto live = weak.lock()) live->ReceivePushCallback(gen, data);
    }));
    client->on("command", EventManager::BytesHandler([weak, gen](const std::string& route, std::span<const uint8_t> bytes) {
        if (auto live = weak.lock()) live->ReceivePlainPushCallback(gen, route, bytes);
    }));
}

void NetManager::ClearPacketDestMap() { _shared->_packetDestServerMap.clear(); }

// A second entry for a name throws and leaves the first route in place, so ClearPacketDestMap has
// to empty the table before the same names are added again.
void NetManager::AddPacketDest(const std::string& name, const std::string& prefix) {
    if (!_shared->_packetDestServerMap.emplace(name, prefix).second)
        throw std::invalid_argument("route table already holds " + name);
}

std::optional<std::string> NetManager::FindPacketDest(const std::string& name) const {
    auto it = _shared->_packetDestServerMap.find(name);
    if (it == _shared->_packetDestServerMap.end()) return std::nullopt;
    return it->second;
}

size_t NetManager::PacketDestCount() const { return _shared->_packetDestServerMap.size(); }

namespace {

// Common path of the JSON and the byte requests. Whatever goes wrong, a given callback is queued
// with a failure and runs later from RunFixedStep, never inside Send, so callers need only one way
// to handle errors.
template <class Body>
void SendRequest(NetManager& manager, NetManager::Shared& s, std::shared_ptr<NetManager::Shared> shared,
                 const std::string& name, const Body& body, NetManager::ResponseCallback callback) {
    auto refuse = [&](std::string_view reason) {
        if (!callback) return;
        std::lock_guard guard(*s._lock);
        s._responseQueue.push_back({std::move(callback), FailureReply(RESULT_CODE::ERR_NOT_ONLINE, reason)});
    };
    auto client = s._netClient;
    const NetWorkState state = s._currentNetworkState.load();
    if (!client || state == NetWorkState::DISCONNECTED || state == NetWorkState::ERROR) {
        refuse("not connected");
        return;
    }
    auto prefix = manager.FindPacketDest(name);
    if (!prefix) {
        // Only a JSON request shows the missing route to the user; a byte request just gets the
        // failure reply.
        if constexpr (std::is_same_v<Body, NetJson>) manager.DisplayError("no registed packet : " + name);
        refuse("no route");
        return;
    }
    // Joined without a separator, so the prefix must bring its own: "gate." and "Login" would give
    // "gate.Login".
    const std::string route = *prefix + name;
    std::weak_ptr<NetManager::Shared> weak = shared;
    const uint64_t gen = s._generation.load();
    bool disconnect = false;
    {
        // Held from before the request is encoded until its callback is entered, so a fast reply finds it.
        std::lock_guard guard(*s._lock);
        // The client refuses a request it cannot encode (or that finds no connection) by throwing.
        disconnect = !engine::Log::Guarded(
            [&] {
                const uint32_t id = client->request(route, body, [weak, gen](NetReply&& data, uint32_t rid) {
                    if (auto live = weak.lock()) live->ReceiveResponseCallback(gen, std::move(data), rid);
                });
                // An id of 0 means nothing was sent and no reply can come, so the failure is
                // queued here instead of the callback being stored.
                if (id == 0) {
                    if (callback) s._responseQueue.push_back({std::move(callback), FailureReply(RESULT_CODE::ERR_NOT_ONLINE, "not sent")});
                } else {
                    s._requestCallbackMap[id] = callback ? std::move(callback) : NetManager::ResponseCallback([](const NetReply&) {});
                }
            },
            [&](std::string_view what) {
                engine::Log::Warning("NetManager: request " + name + " failed: " + std::string(what));
                // The callback is still whole here: it is moved only after `request` has returned,
                // and a throw from `request` skips that.
                if (callback) s._responseQueue.push_back({std::move(callback), FailureReply(RESULT_CODE::ERR_NOT_ONLINE, what)});
            });
    }
    // Done after the lock is released. The failure queued above survives, because Forget leaves
    // the reply queue alone.
    if (disconnect) manager.Disconnect();
}

} // namespace

// A message without a callback is dropped silently when there is no connection or no route; the
// sender is not told.
void NetManager::Send(const std::string& name, const NetJson& msg) {
    auto client = _shared->_netClient;
    const NetWorkState state = _shared->_currentNetworkState.load();
    if (!client || state == NetWorkState::DISCONNECTED || state == NetWorkState::ERROR) return;
    auto prefix = FindPacketDest(name);
    if (!prefix) return;
    client->notify(*prefix + name, msg);
}

void NetManager::Send(const std::string& name, const NetJson& msg, ResponseCallback callback) {
    SendRequest(*this, *_shared, _shared, name, msg, std::move(callback));
}

void NetManager::Send(const std::string& name, std::span<const uint8_t> bytes, ResponseCallback callback) {
    SendRequest(*this, *_shared, _shared, name, bytes, std::move(callback));
}

void NetManager::Send(const std::string& name, std::span<const uint8_t> bytes) {
    auto client = _shared->_netClient;
    const NetWorkState state = _shared->_currentNetworkState.load();
    if (!client || state == NetWorkState::DISCONNECTED || state == NetWorkState::ERROR) return;
    auto prefix = FindPacketDest(name);
    if (!prefix) return;
    client->notify(*prefix + name, bytes);
}

// Sends `Message` only. A packet that came from GetPacket has its content in `Received` and a null
// `Message`, so it cannot simply be passed on here.
void NetManager::Send(const NET_PACKET& packet, ResponseCallback callback) { Send(packet.Name, packet.Message, std::move(callback)); }
void NetManager::Send(const NET_PACKET& packet) { Send(packet.Name, packet.Message); }

// Moves the oldest push out, so each is handed over once and in arrival order; nullopt means the
// queue is empty.
std::optional<NET_PACKET> NetManager::GetPacket() {
    std::lock_guard guard(*_shared->_lock);
    if (_shared->_recvQueue.empty()) return std::nullopt;
    NET_PACKET p = std::move(_shared->_recvQueue.front());
    _shared->_recvQueue.pop_front();
    return p;
}

size_t NetManager::GetPacketCount() const {
    std::lock_guard guard(*_shared->_lock);
    return _shared->_recvQueue.size();
}

// Has its own queue, so the order between byte pushes and JSON pushes is not kept.
std::optional<NET_PLAIN_PACKET> NetManager::GetPlainPacket() {
    std::lock_guard guard(*_shared->_lock);
    if (_shared->_recvPlainQueue.empty()) return std::nullopt;
    NET_PLAIN_PACKET p = std::move(_shared->_recvPlainQueue.front());
    _shared->_recvPlainQueue.pop_front();
    return p;
}

size_t NetManager::PendingResponseCount() const {
    std::lock_guard guard(*_shared->_lock);
    return _shared->_responseQueue.size();
}

void NetManager::OnFixedStep() { RunFixedStep(); }

// Hands over the connect outcome first, then the windows, then the replies. The lock is held only
// while state is taken out, so callbacks run without it and may send, connect or disconnect. The
// wake handler calls this too, so it can run between fixed steps.
void NetManager::RunFixedStep() {
    auto& s = *_shared;
    EnterCallback enter;
    Shared::Outcome outcome = Shared::Outcome::None;
    uint64_t attemptGen = 0;
    {
        std::lock_guard guard(*s._lock);
        if (s._attempt.open && s._attempt.outcome != Shared::Outcome::None) {
            outcome = s._attempt.outcome;
            attemptGen = s._attempt.generation;
            enter = std::move(s._attempt.callback);
            // Cleared before the callback runs, so a callback that starts a new connect does not
            // have its fresh attempt wiped.
            s._attempt = Shared::Attempt{};
        }
    }
    if (outcome == Shared::Outcome::Connected &&
        (!s.Current(attemptGen) || s._currentNetworkState.load() == NetWorkState::DISCONNECTED))
        outcome = Shared::Outcome::Failed;  // the connection was lost before the hand-over
    engine::Log::Guarded("NetManager connect hand-over", [&] {
        if (outcome == Shared::Outcome::Connected) {
            s._connectionState = NetConnectionStep::ConnectedToConnector;
            // Push handlers and routes come before enter(true), so the callback can send at once;
            // sent earlier, its requests would fail with "no route".
            RegisterCallback();
            NetManagerUtil::RegisterPacketDestServer(*this);
            if (enter) enter(true);
        } else if (outcome == Shared::Outcome::Failed) {
            // The attempt's thread may not have closed its socket yet (a handshake that never came): the caller
            // already sees the step a failed attempt leaves.
            s._connectionState = NetConnectionStep::Disconnected;
            if (enter) enter(false);
        }
    });

    if (s._errorHookPending.exchange(false)) CreateNetworkErrorWindow();
    if (s._disconnectHookPending.exchange(false)) CreateNetworkDisconnectWindow();

    // Every reply that has arrived by now reaches its caller in this step, in arrival order, so a chain of requests
    // waits for the server and not for steps. Replies queued while these run (a refusal is queued at once) wait
    // for the next step: a caller that sends again on every failure cannot hold the step.
    std::deque<CallbackDataPair> ready;
    {
        std::lock_guard guard(*s._lock);
        ready.swap(s._responseQueue);
    }
    for (CallbackDataPair& reply : ready) {
        if (!reply.Callback) continue;
        // Each reply is guarded on its own, so one callback that throws does not cost the others
        // their replies.
        engine::Log::Guarded("NetManager reply callback", [&] { reply.Callback(reply.Data); });
    }
}

void NetManager::DisplayError(const std::string& text) { NetNotices::Get().DisplayError(text); }
void NetManager::CreateNetworkDisconnectWindow() { NetNotices::Get().CreateNetworkDisconnectWindow(); }
void NetManager::CreateNetworkErrorWindow() { NetNotices::Get().CreateNetworkErrorWindow(); }

// ---- value getters ----

engine::Result<bool> NetManager::GetBoolValue(NetValue source, std::string_view key) { return NetReadBool(source, key); }
// The getters hand back the reader's Result unchanged, so a caller must check it for an error
// before using the value.
engine::Result<uint32_t> NetManager::GetUInt32Value(NetValue source, std::string_view key) {
    return NetReadUInt32(source, key);
}
engine::Result<uint64_t> NetManager::GetUInt64Value(NetValue source, std::string_view key) {
    return NetReadUInt64(source, key);
}
engine::Result<int32_t> NetManager::GetInt32Value(NetValue source, std::string_view key) {
    return NetReadInt32(source, key);
}
engine::Result<int64_t> NetManager::GetInt64Value(NetValue source, std::string_view key) {
    return NetReadInt64(source, key);
}
engine::Result<std::string> NetManager::GetStringValue(NetValue source, std::string_view key) {
    return NetReadText(source, key);
}
