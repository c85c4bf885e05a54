// NetManager: the game's single connection to the game server, with the queues that hand replies and
// pushes from the socket threads to the main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/singleton/MonoSingleton.h"
#include "engine/base/Result.h"
#include "net/NetConnectionStep.h"
#include "net/client/NetWorkState.h"
#include "records/json/NetJsonFwd.h"
#include "records/json/NetReply.h"

struct NET_PACKET;
struct NET_PLAIN_PACKET;
class PomeloClient;

/// What a NetManager is made with; the defaults are the game's.
struct NetManagerDef {
    /// The folder holding the "alternativeServer.txt" override; empty: the platform's documents folder.
    std::filesystem::path documentsFolder;
    /// The key file read when the manager is created; empty: NetKeySettings::DefaultPath().
    std::filesystem::path keyFile;
    /// The connect wait of new clients, in milliseconds.
    int connectTimeoutMSec = 16000;
    /// How long a connected server may take to answer the handshake before the attempt fails, in milliseconds.
    int handshakeTimeoutMSec = 10000;
    /// Whether the "alternativeServer.txt" override is read at every connect; otherwise each connect asks
    /// NetNotices::HonourServerOverride (the shell answers whether this is a developer build, which it knows only
    /// once the settings are loaded).
    bool honourServerOverride = false;
};

/// Main-thread API. Socket and timer threads only touch the manager's shared state under its lock; every
/// callback of a caller runs on the main thread, at a fixed step, outside the lock.
class NetManager : public MonoSingleton<NetManager>, public IAppearable {
public:
    /// Gets the reply; one that keeps it copies the NetReply, which shares the document.
    using ResponseCallback = std::function<void(const NetReply& data)>;
    using EnterCallback = std::function<void(bool connected)>;

    explicit NetManager(NetManagerDef definition = {});
    ~NetManager() override;

    NetConnectionStep ConnectionState() const;
    NetWorkState CurrentNetworkState() const;

    /// Starts a connection attempt off the main thread (nothing when a client is current). `enterCallback`
    /// runs once on the main thread at a fixed step: true after the handshake, false when the attempt failed
    /// (no cipher keys, no usable address, connect error or time-out, handshake refused, not answered within
    /// the handshake time-out, or connection lost before it; the connection step is then Disconnected). Where
    /// the override file is honoured, one that does not hold a host and a port is logged and ignored.
    void ConnectToServer(const std::string& host, int port, EnterCallback enterCallback);

    /// Where the "alternativeServer.txt" override points.
    struct ServerOverride {
        std::string host;
        int port = 0;
    };
    /// Bytes of the override file read at most.
    static constexpr size_t MaxServerOverrideBytes = 4096;
    /// The override file's text: a host on the first line and a port (1-65535) on the second, blanks and line
    /// ends around each trimmed; anything after the second line is ignored.
    static engine::Result<ServerOverride> ParseServerOverride(std::string_view text);
    /// Why connections are refused (the key file could not be read), or empty.
    const std::string& ConfigurationError() const;
    /// True from ConnectToServer until the attempt's outcome was handed over; a routine waits on it.
    bool IsConnecting() const;
    /// Closes and forgets the client; requests still waiting are answered with a failure.
    void Disconnect();
    /// Forgets the client (closing it: a forgotten client must not keep its socket or timer); requests
    /// still waiting are answered with a failure.
    void RemoveNetClient();
    /// Registers the push handlers "jsonPush" and "command" on the client.
    void RegisterCallback();

    void ClearPacketDestMap();
    /// Adds a request name and its route prefix; throws std::invalid_argument for a name already present.
    void AddPacketDest(const std::string& name, const std::string& prefix);
    /// The prefix of a request name, if the table has it.
    std::optional<std::string> FindPacketDest(const std::string& name) const;
    size_t PacketDestCount() const;

    /// JSON notify; silently refused without connection or route.
    void Send(const std::string& name, const NetJson& msg);
    /// JSON request; `callback` gets the reply, or a failure reply made here, {"resultCode": RESULT_CODE
    /// ERR_NOT_ONLINE or ERR_FAIL, "netError": why}, when the request is refused, the connection is lost, or the reply is empty
    /// ({}, null or no body: "empty reply") or no JSON object ("malformed reply").
    void Send(const std::string& name, const NetJson& msg, ResponseCallback callback);
    /// Binary request (the reply is JSON), with the same failure rules.
    void Send(const std::string& name, std::span<const uint8_t> bytes, ResponseCallback callback);
    /// Binary notify.
    void Send(const std::string& name, std::span<const uint8_t> bytes);
    void Send(const NET_PACKET& packet, ResponseCallback callback);
    void Send(const NET_PACKET& packet);

    /// The oldest JSON push, if any: its `Received` document as it arrived.
    std::optional<NET_PACKET> GetPacket();
    size_t GetPacketCount() const;
    /// The oldest binary push, if any.
    std::optional<NET_PLAIN_PACKET> GetPlainPacket();
    /// Replies waiting for their fixed step.
    size_t PendingResponseCount() const;

    /// Value getters of a reply object (or any object value in it): the readers of records/json/NetValueRead.h.
    /// A value that does not convert is an error the caller ends its handling on (ENGINE_TRY hands it up).
    static engine::Result<bool> GetBoolValue(NetValue source, std::string_view key);
    static engine::Result<uint32_t> GetUInt32Value(NetValue source, std::string_view key);
    static engine::Result<uint64_t> GetUInt64Value(NetValue source, std::string_view key);
    static engine::Result<int32_t> GetInt32Value(NetValue source, std::string_view key);
    static engine::Result<int64_t> GetInt64Value(NetValue source, std::string_view key);
    static engine::Result<std::string> GetStringValue(NetValue source, std::string_view key);

    /// Hand-offs to the installed NetNotices.
    void DisplayError(const std::string& text);
    void CreateNetworkDisconnectWindow();
    void CreateNetworkErrorWindow();

    /// The connect wait of new clients, in milliseconds.
    void SetConnectTimeoutMSec(int ms);
    /// The current client (tests and diagnostics).
    std::shared_ptr<PomeloClient> Client() const;

    struct Shared;

protected:
    void OnCreate() override;
    void OnFixedStep() override;
    void OnDestroy() override;

private:
    void RunFixedStep();
    std::shared_ptr<Shared> _shared;
};
