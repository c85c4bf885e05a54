// NetManager: connection attempts on a worker thread, generation-stamped callbacks so an old client's events
// are ignored, and the fixed-step hand-over of one reply at a time.
#include "net/NetManager.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <deque>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "core/save/DevicePathUtil.h"
#include "engine/base/Log.h"
#include "net/NetKeySettings.h"
#include "net/NetManagerUtil.h"
#include "net/NetPacket.h"
#include "net/client/NetJson.h"
#include "net/client/PomeloClient.h"

namespace {

std::mutex gSettingsMutex;
std::filesystem::path gDocumentsFolder;
std::filesystem::path gKeyFile;

std::filesystem::path DocumentsFilePath(const std::string& name) {
    std::lock_guard lock(gSettingsMutex);
    // A folder set with SetDocumentsFolder (tests) wins over the platform's documents folder.
    if (!gDocumentsFolder.empty()) return gDocumentsFolder / name;
    return DevicePathUtil::PathForDocumentsFile(name);
}

struct CallbackDataPair {
    NetManager::ResponseCallback Callback;
    NetJson Data;
};

NetJson FailureReply(int32_t code, std::string_view reason) {
    NetJson reply = NetJson::object();
    reply["resultCode"] = code;
    reply["netError"] = std::string(reason);
    return reply;
}

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    size_t start = 0;
    while (start < s.size() && (s[start] == ' ' || s[start] == '\t')) ++start;
    return s.substr(start);
}

} // namespace

struct NetManager::Shared {
    std::shared_ptr<std::recursive_mutex> lock = std::make_shared<std::recursive_mutex>();
    std::atomic<uint64_t> generation{0};
    std::atomic<NetConnectionStep> connectionState{NetConnectionStep::Disconnected};
    std::atomic<NetWorkState> currentNetworkState{NetWorkState::CLOSED};
    std::atomic<bool> errorHookPending{false};
    std::atomic<bool> disconnectHookPending{false};

    // Guarded by `lock`.
    std::deque<NET_PACKET> recvQueue;
    std::deque<NET_PLAIN_PACKET> recvPlainQueue;
    std::map<uint32_t, ResponseCallback> requestCallbackMap;
    std::deque<CallbackDataPair> responseQueue;
    enum class Outcome { None, Connected, Failed };
    struct Attempt {
        bool open = false;
        uint64_t generation = 0;
        EnterCallback callback;
        Outcome outcome = Outcome::None;
    } attempt;

    // Main thread only.
    std::shared_ptr<PomeloClient> client;
    std::map<std::string, std::string> packetDestServerMap;
    DisplayErrorDelegate displayError;
    CreateNetworkDisconnectWindowDelegate disconnectWindow;
    CreateNetworkErrorWindowDelegate errorWindow;
    int connectTimeoutMSec = 16000;

    bool Current(uint64_t gen) const { return gen == generation.load(); }

    void SetOutcomeLocked(uint64_t gen, Outcome outcome) {
        if (attempt.open && attempt.generation == gen && attempt.outcome == Outcome::None) attempt.outcome = outcome;
    }

    void FailPendingLocked(std::string_view reason) {
        for (auto& [id, callback] : requestCallbackMap)
            responseQueue.push_back({std::move(callback), FailureReply(ERR_NOT_ONLINE, reason)});
        requestCallbackMap.clear();
    }

    void OnNetworkStateChange(uint64_t gen, NetWorkState state) {
        if (!Current(gen)) return;
        if (currentNetworkState.exchange(state) == state) return;
        if (state == NetWorkState::ERROR) {
            errorHookPending = true;
        } else if (state == NetWorkState::DISCONNECTED) {
            connectionState = NetConnectionStep::Disconnected;
            std::lock_guard guard(*lock);
            FailPendingLocked("connection lost");
            SetOutcomeLocked(gen, Outcome::Failed);
            disconnectHookPending = true;
        }
    }

    void OnHandshake(uint64_t gen) {
        std::lock_guard guard(*lock);
        if (Current(gen)) SetOutcomeLocked(gen, Outcome::Connected);
    }

    void ConnectAttemptFailed(uint64_t gen) {
        std::lock_guard guard(*lock);
        SetOutcomeLocked(gen, Outcome::Failed);
    }

    void ReceiveResponseCallback(uint64_t gen, NetJson&& data, uint32_t id) {
        std::lock_guard guard(*lock);
        if (!Current(gen)) return;
        auto it = requestCallbackMap.find(id);
        if (it == requestCallbackMap.end()) return;
        // An empty reply still answers its caller, with a failure, so no waiting cover stays open.
        if (data.is_object() && !data.empty()) responseQueue.push_back({std::move(it->second), std::move(data)});
        else responseQueue.push_back({std::move(it->second), FailureReply(ERR_FAIL, "empty reply")});
        requestCallbackMap.erase(it);
    }

    void ReceivePushCallback(uint64_t gen, const NetJson& data) {
        std::lock_guard guard(*lock);
        if (!Current(gen) || !data.is_object() || data.empty()) return;
        auto pkt = data.find("PKT");
        if (pkt == data.end()) return;
        NET_PACKET packet;
        packet.Name = pkt->is_string() ? pkt->get<std::string>() : NetJsonText(*pkt);
        packet.Message = data;
        recvQueue.push_back(std::move(packet));
    }

    void ReceivePlainPushCallback(uint64_t gen, const std::string& route, std::span<const uint8_t> bytes) {
        std::lock_guard guard(*lock);
        if (!Current(gen)) return;
        recvPlainQueue.push_back({route, std::vector<uint8_t>(bytes.begin(), bytes.end())});
    }

    /// Forgets the client: later events of it are ignored, its waiting requests fail, and it is closed.
    std::shared_ptr<PomeloClient> Forget() {
        std::shared_ptr<PomeloClient> old;
        {
            std::lock_guard guard(*lock);
            generation.fetch_add(1);
            FailPendingLocked("connection closed");
            if (attempt.open && attempt.outcome == Outcome::None) attempt.outcome = Outcome::Failed;
            old = std::move(client);
            client.reset();
        }
        return old;
    }
};

NetManager::NetManager() : _shared(std::make_shared<Shared>()) {}

NetManager::~NetManager() {
    if (auto old = _shared->Forget()) old->disconnect();
}

void NetManager::SetDocumentsFolder(std::filesystem::path folder) {
    std::lock_guard lock(gSettingsMutex);
    gDocumentsFolder = std::move(folder);
}

void NetManager::SetKeyFile(std::filesystem::path file) {
    std::lock_guard lock(gSettingsMutex);
    gKeyFile = std::move(file);
}

void NetManager::OnCreate() {
    std::filesystem::path file;
    {
        std::lock_guard lock(gSettingsMutex);
        file = gKeyFile.empty() ? NetKeySettings::DefaultPath() : gKeyFile;
    }
    try {
        NetKeySettings::Load(file).Apply();
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("NetManager: ") + error.what() + "; the server will not understand the client");
    }
}

void NetManager::OnDestroy() {
    if (auto old = _shared->Forget()) old->disconnect();
    MonoSingleton<NetManager>::OnDestroy();
}

NetConnectionStep NetManager::ConnectionState() const { return _shared->connectionState.load(); }
NetWorkState NetManager::CurrentNetworkState() const { return _shared->currentNetworkState.load(); }
std::shared_ptr<PomeloClient> NetManager::Client() const { return _shared->client; }
void NetManager::SetConnectTimeoutMSec(int ms) { _shared->connectTimeoutMSec = ms; }

bool NetManager::IsConnecting() const {
    std::lock_guard guard(*_shared->lock);
    return _shared->attempt.open;
}

void NetManager::ConnectToServer(const std::string& host, int port, EnterCallback enterCallback) {
    if (_shared->client) return;

    std::string targetHost = host;
    int targetPort = port;
    const std::filesystem::path overrideFile = DocumentsFilePath(std::string("alternativeServer") + ".txt");
    if (std::ifstream in(overrideFile); in) {
        std::string first, second;
        std::getline(in, first);
        const bool hasSecond = static_cast<bool>(std::getline(in, second));
        targetHost = Trimmed(first);
        targetPort = 0;
        if (hasSecond) {
            const std::string text = Trimmed(second);
            int value = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec != std::errc() || end != text.data() + text.size() || text.empty() || value < 0 || value > 65535)
                throw std::runtime_error("alternativeServer.txt: the second line is not a port number");
            targetPort = value;
        }
        engine::Log::Info("NetManager: server override from " + overrideFile.string() + ": " + targetHost + ":" +
                          std::to_string(targetPort));
    }

    auto s = _shared;
    auto client = PomeloClient::Create(s->lock);
    client->setTimeoutMSec(s->connectTimeoutMSec);
    uint64_t gen = 0;
    {
        std::lock_guard guard(*s->lock);
        gen = s->generation.fetch_add(1) + 1;
        s->client = client;
        s->attempt = Shared::Attempt{true, gen, std::move(enterCallback), Shared::Outcome::None};
    }
    std::weak_ptr<Shared> weak = s;
    client->AddNetWorkStateChangedHandler([weak, gen](NetWorkState state) {
        if (auto live = weak.lock()) live->OnNetworkStateChange(gen, state);
    });

    // The connect wait (up to 16 s) runs here, never on the frame loop.
    std::weak_ptr<PomeloClient> weakClient = client;
    std::thread([weak, client, weakClient, gen, targetHost, targetPort] {
        bool failed = false;
        try {
            client->initClient(targetHost, targetPort, [weak, weakClient, gen] {
                auto live = weak.lock();
                auto c = weakClient.lock();
                if (!live || !c || !live->Current(gen)) return;
                live->connectionState = NetConnectionStep::AproachToConnector;
                const bool started = c->connect(NetJson::object(), [weak, gen](const NetJson&) {
                    if (auto l = weak.lock()) l->OnHandshake(gen);
                });
                if (!started) live->ConnectAttemptFailed(gen);
            });
        } catch (const std::exception& error) {
            engine::Log::Warning(std::string("NetManager: ") + error.what());
            failed = true;
        }
        auto live = weak.lock();
        if (!live) return;
        const NetWorkState state = client->netWorkState();
        if (failed || state == NetWorkState::ERROR || state == NetWorkState::TIMEOUT || state == NetWorkState::CONNECTING ||
            state == NetWorkState::CLOSED)
            live->ConnectAttemptFailed(gen);
    }).detach();
}

void NetManager::Disconnect() {
    auto client = _shared->client;
    if (!client) return;
    if (_shared->currentNetworkState.load() != NetWorkState::DISCONNECTED) client->disconnect();
    RemoveNetClient();
    _shared->connectionState = NetConnectionStep::Disconnected;
    // PENDING: UiUtil::SetNetworkDisconnectState(true) (ui/) shows the lobby's disconnect mark.
}

void NetManager::RemoveNetClient() {
    if (auto old = _shared->Forget()) old->disconnect();
}

void NetManager::RegisterCallback() {
    auto client = _shared->client;
    if (!client) return;
    std::lock_guard guard(*_shared->lock);
    std::weak_ptr<Shared> weak = _shared;
    const uint64_t gen = _shared->generation.load();
    client->on("jsonPush", EventManager::JsonHandler([weak, gen](const NetJson& data) {
        if (auto live = weak.lock()) live->ReceivePushCallback(gen, data);
    }));
    client->on("command", EventManager::BytesHandler([weak, gen](const std::string& route, std::span<const uint8_t> bytes) {
        if (auto live = weak.lock()) live->ReceivePlainPushCallback(gen, route, bytes);
    }));
}

void NetManager::ClearPacketDestMap() { _shared->packetDestServerMap.clear(); }

void NetManager::AddPacketDest(const std::string& name, const std::string& prefix) {
    if (!_shared->packetDestServerMap.emplace(name, prefix).second)
        throw std::invalid_argument("route table already holds " + name);
}

std::optional<std::string> NetManager::FindPacketDest(const std::string& name) const {
    auto it = _shared->packetDestServerMap.find(name);
    if (it == _shared->packetDestServerMap.end()) return std::nullopt;
    return it->second;
}

size_t NetManager::PacketDestCount() const { return _shared->packetDestServerMap.size(); }

namespace {

template <class Body>
void SendRequest(NetManager& manager, NetManager::Shared& s, std::shared_ptr<NetManager::Shared> shared,
                 const std::string& name, const Body& body, NetManager::ResponseCallback callback) {
    auto refuse = [&](std::string_view reason) {
        if (!callback) return;
        std::lock_guard guard(*s.lock);
        s.responseQueue.push_back({std::move(callback), FailureReply(NetManager::ERR_NOT_ONLINE, reason)});
    };
    auto client = s.client;
    const NetWorkState state = s.currentNetworkState.load();
    if (!client || state == NetWorkState::DISCONNECTED || state == NetWorkState::ERROR) {
        refuse("not connected");
        return;
    }
    auto prefix = manager.FindPacketDest(name);
    if (!prefix) {
        if constexpr (std::is_same_v<Body, NetJson>) manager.DisplayError("no registed packet : " + name);
        refuse("no route");
        return;
    }
    const std::string route = *prefix + name;
    std::weak_ptr<NetManager::Shared> weak = shared;
    const uint64_t gen = s.generation.load();
    bool disconnect = false;
    {
        // Held from before the request is encoded until its callback is entered, so a fast reply finds it.
        std::lock_guard guard(*s.lock);
        try {
            const uint32_t id = client->request(route, body, [weak, gen](NetJson&& data, uint32_t rid) {
                if (auto live = weak.lock()) live->ReceiveResponseCallback(gen, std::move(data), rid);
            });
            if (id == 0) {
                if (callback) s.responseQueue.push_back({std::move(callback), FailureReply(NetManager::ERR_NOT_ONLINE, "not sent")});
            } else {
                s.requestCallbackMap[id] = callback ? std::move(callback) : NetManager::ResponseCallback([](const NetJson&) {});
            }
        } catch (const std::exception& error) {
            engine::Log::Warning(std::string("NetManager: request ") + name + " failed: " + error.what());
            if (callback) s.responseQueue.push_back({std::move(callback), FailureReply(NetManager::ERR_NOT_ONLINE, error.what())});
            disconnect = true;
        }
    }
    if (disconnect) manager.Disconnect();
}

} // namespace

void NetManager::Send(const std::string& name, const NetJson& msg) {
    auto client = _shared->client;
    const NetWorkState state = _shared->currentNetworkState.load();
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
    auto client = _shared->client;
    const NetWorkState state = _shared->currentNetworkState.load();
    if (!client || state == NetWorkState::DISCONNECTED || state == NetWorkState::ERROR) return;
    auto prefix = FindPacketDest(name);
    if (!prefix) return;
    client->notify(*prefix + name, bytes);
}

void NetManager::Send(const NET_PACKET& packet, ResponseCallback callback) { Send(packet.Name, packet.Message, std::move(callback)); }
void NetManager::Send(const NET_PACKET& packet) { Send(packet.Name, packet.Message); }

std::optional<NET_PACKET> NetManager::GetPacket() {
    std::lock_guard guard(*_shared->lock);
    if (_shared->recvQueue.empty()) return std::nullopt;
    NET_PACKET p = std::move(_shared->recvQueue.front());
    _shared->recvQueue.pop_front();
    return p;
}

size_t NetManager::GetPacketCount() const {
    std::lock_guard guard(*_shared->lock);
    return _shared->recvQueue.size();
}

std::optional<NET_PLAIN_PACKET> NetManager::GetPlainPacket() {
    std::lock_guard guard(*_shared->lock);
    if (_shared->recvPlainQueue.empty()) return std::nullopt;
    NET_PLAIN_PACKET p = std::move(_shared->recvPlainQueue.front());
    _shared->recvPlainQueue.pop_front();
    return p;
}

size_t NetManager::PendingResponseCount() const {
    std::lock_guard guard(*_shared->lock);
    return _shared->responseQueue.size();
}

void NetManager::OnFixedStep() { RunFixedStep(); }

void NetManager::RunFixedStep() {
    auto& s = *_shared;
    EnterCallback enter;
    Shared::Outcome outcome = Shared::Outcome::None;
    uint64_t attemptGen = 0;
    {
        std::lock_guard guard(*s.lock);
        if (s.attempt.open && s.attempt.outcome != Shared::Outcome::None) {
            outcome = s.attempt.outcome;
            attemptGen = s.attempt.generation;
            enter = std::move(s.attempt.callback);
            s.attempt = Shared::Attempt{};
        }
    }
    if (outcome == Shared::Outcome::Connected &&
        (!s.Current(attemptGen) || s.currentNetworkState.load() == NetWorkState::DISCONNECTED))
        outcome = Shared::Outcome::Failed;  // the connection was lost before the hand-over
    try {
        if (outcome == Shared::Outcome::Connected) {
            s.connectionState = NetConnectionStep::ConnectedToConnector;
            RegisterCallback();
            NetManagerUtil::RegisterPacketDestServer(*this);
            if (enter) enter(true);
        } else if (outcome == Shared::Outcome::Failed) {
            if (enter) enter(false);
        }
    } catch (const std::exception& error) {
        engine::Log::Exception(error, "NetManager connect hand-over");
    }

    if (s.errorHookPending.exchange(false)) CreateNetworkErrorWindow();
    if (s.disconnectHookPending.exchange(false)) CreateNetworkDisconnectWindow();

    CallbackDataPair reply;
    {
        std::lock_guard guard(*s.lock);
        if (s.responseQueue.empty()) return;
        reply = std::move(s.responseQueue.front());
        s.responseQueue.pop_front();
    }
    if (!reply.Callback || reply.Data.is_null()) return;
    try {
        reply.Callback(reply.Data);
    } catch (const std::exception& error) {
        engine::Log::Exception(error, "NetManager reply callback");
    }
}

void NetManager::SetDisplayErrorDelegate(DisplayErrorDelegate d) { _shared->displayError = std::move(d); }
void NetManager::SetCreateNetworkDisconnectWindowDelegate(CreateNetworkDisconnectWindowDelegate d) {
    _shared->disconnectWindow = std::move(d);
}
void NetManager::SetCreateNetworkErrorWindowDelegate(CreateNetworkErrorWindowDelegate d) { _shared->errorWindow = std::move(d); }
void NetManager::DisplayError(const std::string& text) {
    if (_shared->displayError) _shared->displayError(text);
}
void NetManager::CreateNetworkDisconnectWindow() {
    if (_shared->disconnectWindow) _shared->disconnectWindow();
}
void NetManager::CreateNetworkErrorWindow() {
    if (_shared->errorWindow) _shared->errorWindow();
}

// ---- value getters ----

namespace {

const NetJson* Find(const NetJson& source, const std::string& key) {
    if (!source.is_object()) return nullptr;
    auto it = source.find(key);
    return it == source.end() ? nullptr : &*it;
}

std::string ValueText(const NetJson& v, const std::string& key) {
    if (v.is_null()) throw std::invalid_argument("value of " + key + " is null");
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "True" : "False";
    return NetJsonText(v);
}

template <class T>
T ParseInteger(const NetJson* v, const std::string& key) {
    if (!v) return 0;
    if constexpr (std::is_unsigned_v<T>) {
        if (v->is_number_integer() && !v->is_number_unsigned() && v->get<int64_t>() < 0)
            throw std::invalid_argument("value of " + key + " is negative");
    }
    const std::string text = ValueText(*v, key);
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        throw std::invalid_argument("value of " + key + " is not a " + (std::is_unsigned_v<T> ? "n unsigned" : "n") +
                                    " integer of its size");
    return value;
}

} // namespace

bool NetManager::GetBoolValue(const NetJson& source, const std::string& key) {
    const NetJson* v = Find(source, key);
    if (!v) return false;
    std::string text = ValueText(*v, key);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (text == "true") return true;
    if (text == "false") return false;
    throw std::invalid_argument("value of " + key + " is not a boolean");
}

uint32_t NetManager::GetUInt32Value(const NetJson& source, const std::string& key) {
    return ParseInteger<uint32_t>(Find(source, key), key);
}
uint64_t NetManager::GetUInt64Value(const NetJson& source, const std::string& key) {
    return ParseInteger<uint64_t>(Find(source, key), key);
}
int32_t NetManager::GetInt32Value(const NetJson& source, const std::string& key) {
    return ParseInteger<int32_t>(Find(source, key), key);
}
int64_t NetManager::GetInt64Value(const NetJson& source, const std::string& key) {
    return ParseInteger<int64_t>(Find(source, key), key);
}

std::string NetManager::GetStringValue(const NetJson& source, const std::string& key) {
    const NetJson* v = Find(source, key);
    if (!v || v->is_null()) return {};
    return ValueText(*v, key);
}
