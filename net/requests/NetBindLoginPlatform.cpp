// NetBindLoginPlatform: the request fields, the send through the server client, and the reply reading.
#include "net/requests/NetBindLoginPlatform.h"

#include <cstdint>
#include <optional>

#include "net/NetManager.h"
#include "records/json/NetJson.h"

namespace {

int32_t IntField(const NetReply& data, const char* key) {
    const std::optional<int64_t> v = data[key].GetInt64();
    return v && *v >= INT32_MIN && *v <= INT32_MAX ? static_cast<int32_t>(*v) : 0;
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

void NetBindLoginPlatform::Send(int32_t type, std::string token, std::string userId, Callback callback) {
    sentPlatformType = type;
    platformToken = std::move(token);
    platformUserId = std::move(userId);
    _callback = std::move(callback);
    NetJson body = NetJson::object();
    body["platformType"] = type;
    body["platformToken"] = platformToken;
    body["platformUserId"] = platformUserId;
    if (NetManager::IsNull()) {
        NetJson refused = NetJson::object();
        refused["resultCode"] = NetManager::ERR_NOT_ONLINE;
        refused["netError"] = "no server client";
        OnResponse(NetReply::FromJson(refused));
        return;
    }
    // The reply (or the server client's refusal) comes back on the main thread at a fixed step.
    NetManager::Instance().Send(Name, body, [this](const NetReply& data) { OnResponse(data); });
}

void NetBindLoginPlatform::OnResponse(const NetReply& data) {
    resultCode = IntField(data, "resultCode");
    platformType = resultCode == 1 ? IntField(data, "platformType") : 0;
    if (Callback callback = std::move(_callback)) callback(this);
}
