// NetBindLoginPlatform: the request fields and reply reading; the send arrives with the online facade's requests.
#include "net/requests/NetBindLoginPlatform.h"

#include <cstdint>

#include "net/client/NetJson.h"

namespace {
NetBindLoginPlatform::StandInServer& StandIn() {
    static NetBindLoginPlatform::StandInServer server;
    return server;
}

int32_t IntField(const NetJson& data, const char* key) {
    auto it = data.find(key);
    if (it == data.end() || !it->is_number_integer()) return 0;
    const int64_t v = it->get<int64_t>();
    return v >= INT32_MIN && v <= INT32_MAX ? static_cast<int32_t>(v) : 0;
}
} // namespace

void NetBindLoginPlatform::Reuse() {
    sentPlatformType = 0;
    platformToken.clear();
    platformUserId.clear();
    resultCode = 0;
    platformType = 0;
    _callback = nullptr;
}

void NetBindLoginPlatform::SetStandInServer(StandInServer server) { StandIn() = std::move(server); }

void NetBindLoginPlatform::Send(int32_t type, std::string token, std::string userId, Callback callback) {
    sentPlatformType = type;
    platformToken = std::move(token);
    platformUserId = std::move(userId);
    _callback = std::move(callback);
    // PENDING: send {"platformType", "platformToken", "platformUserId"} through NetManager::Send(Name, msg, reply)
    // and call OnResponse with the reply on the main thread; until then the stand-in answers (an empty reply
    // without one).
    NetJson reply = NetJson::object();
    if (StandIn()) StandIn()(*this, reply);
    OnResponse(reply);
}

void NetBindLoginPlatform::OnResponse(const NetJson& data) {
    resultCode = 0;
    platformType = 0;
    if (data.is_object()) {
        resultCode = IntField(data, "resultCode");
        if (resultCode == 1) platformType = IntField(data, "platformType");
    }
    if (Callback callback = std::move(_callback)) callback(this);
}
