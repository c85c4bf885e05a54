// Handshake: request text with "sys" before "user", reply accepted only with code 200 and a "sys" object.
#include "net/client/HandShakeService.h"

#include <algorithm>

#include "net/client/Package.h"
#include "net/client/Protocol.h"
#include "records/json/NetReply.h"

std::vector<uint8_t> HandShakeService::requestBody(const NetJson& user) {
    NetJson message = NetJson::object();
    message["sys"] = NetJson::object();
    message["sys"]["version"] = Version;
    message["sys"]["type"] = Type;
    message["user"] = user.is_object() ? user : NetJson::object();
    const std::string text = NetJsonText(message);
    return std::vector<uint8_t>(text.begin(), text.end());
}

void HandShakeService::request(const NetJson& user, Callback callback) {
    _callback = std::move(callback);
    _protocol->send(PackageType::PKG_HANDSHAKE, requestBody(user));
}

void HandShakeService::ack() { _protocol->send(PackageType::PKG_HANDSHAKE_ACK); }

void HandShakeService::invokeCallback(const NetJson& user) {
    Callback callback = std::move(_callback);
    _callback = nullptr;
    if (callback) callback(user);
}

engine::Result<HandShakeService::Reply> HandShakeService::parseReply(std::span<const uint8_t> body) {
    // Read by the reply reader (linear whatever the shape, depth-limited) and only then turned into the object
    // model: a handshake with many thousands of routes must not take quadratic time on the receive thread.
    engine::Result<NetReply> document =
        NetReply::Parse(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
    if (!document) return engine::Error{"the handshake reply is not JSON: " + document.Error()};
    NetJson reply = ToNetJson(document->Root());
    if (!reply.is_object()) return engine::Error{"the handshake reply is not a JSON object"};
    auto code = reply.find("code");
    auto sys = reply.find("sys");
    if (code == reply.end()) return engine::Error{"the handshake reply has no \"code\""};
    int64_t codeValue = -1;
    if (code->is_number_integer() || code->is_number_unsigned()) codeValue = code->get<int64_t>();
    else if (code->is_number_float() && code->get<double>() == 200.0) codeValue = 200;
    else if (code->is_string() && code->get<std::string>() == "200") codeValue = 200;
    if (codeValue != 200) return engine::Error{"the handshake reply's code is " + NetJsonText(*code) + ", not 200"};
    if (sys == reply.end() || !sys->is_object()) return engine::Error{"the handshake reply has no \"sys\" object"};

    Reply out;
    if (auto dict = sys->find("dict"); dict != sys->end() && dict->is_object()) out.dict = *dict;
    if (auto protos = sys->find("protos"); protos != sys->end() && protos->is_object()) {
        if (auto s = protos->find("server"); s != protos->end() && s->is_object()) out.serverProtos = *s;
        if (auto c = protos->find("client"); c != protos->end() && c->is_object()) out.clientProtos = *c;
    }
    if (auto hb = sys->find("heartbeat"); hb != sys->end() && hb->is_number()) {
        const double seconds = hb->get<double>();
        // 0 or less announces none (the protocol's fallback applies); anything else is held to the sane range.
        if (seconds > 0)
            out.heartbeatSeconds = static_cast<int64_t>(std::clamp<double>(seconds, MinHeartbeatSeconds, MaxHeartbeatSeconds));
    }
    if (auto user = reply.find("user"); user != reply.end() && user->is_object()) out.user = *user;
    return out;
}
