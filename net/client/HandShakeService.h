// HandShakeService: the handshake request the client sends and the reading of the server's reply.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "records/json/NetJson.h"

class Protocol;

class HandShakeService {
public:
    static constexpr const char* Version = "0.3.0";
    /// The client kind sent as "type".
    static constexpr const char* Type = "desktop-socket";
    /// The range an announced "heartbeat" is clamped to: a server asking for more would switch liveness off in
    /// all but name, and one asking for less than a second would flood the link.
    static constexpr int64_t MinHeartbeatSeconds = 1;
    static constexpr int64_t MaxHeartbeatSeconds = 300;

    using Callback = std::function<void(const NetJson& user)>;

    /// What an accepted reply carries.
    struct Reply {
        NetJson dict = NetJson::object();
        NetJson serverProtos = NetJson::object();
        NetJson clientProtos = NetJson::object();
        int64_t heartbeatSeconds = 0;
        NetJson user = NetJson::object();
    };

    explicit HandShakeService(Protocol* protocol) : _protocol(protocol) {}

    /// Sends the handshake request carrying `user` (null: an empty object) and keeps the callback.
    void request(const NetJson& user, Callback callback);
    /// Sends the acknowledgement.
    void ack();
    /// Runs the kept callback once.
    void invokeCallback(const NetJson& user);

    /// The request body: {"sys":{"version":"0.3.0","type":Type},"user":{...}} as compact UTF-8 JSON.
    static std::vector<uint8_t> requestBody(const NetJson& user);
    /// The reply when it is a JSON object with "code" 200 and a "sys" object; else why it is rejected.
    static engine::Result<Reply> parseReply(std::span<const uint8_t> body);

private:
    Protocol* _protocol;
    Callback _callback;
};
