// NetSaveRecord: the binary send and its reply.
#include "net/requests/NetSaveRecord.h"

#include <cstdint>
#include <optional>

#include "net/NetManager.h"
#include "net/client/NetJson.h"

// Takes over the caller's callback and clears the error text of the previous send before anything
// can answer.
void NetSaveRecord::Send(std::vector<uint8_t> message, Callback callback) {
    _callback = std::move(callback);
    netError.clear();
    // With no server client the failure reply is built here and goes through OnResponse, so the
    // callback runs before Send returns.
    if (NetManager::IsNull()) {
        NetJson reply = NetJson::object();
        reply["resultCode"] = NetManager::ERR_NOT_ONLINE;
        reply["netError"] = "no server client";
        OnResponse(NetReply::FromJson(reply));
        return;
    }
    // The handler captures this, so the object must outlive the wait for the reply.
    NetManager::Instance().Send(Name, std::span<const uint8_t>(message), [this](const NetReply& data) { OnResponse(data); });
}

void NetSaveRecord::OnResponse(const NetReply& data) {
    const std::optional<int64_t> code = data["resultCode"].GetInt64();
    // A missing code, or one outside the int32 range such as 3000000000, becomes 0 instead of
    // being cut to a wrong number.
    resultCode = code && *code >= INT32_MIN && *code <= INT32_MAX ? static_cast<int32_t>(*code) : 0;
    netError = std::string(data["netError"].GetString().value_or(""));
    // The callback is moved out first, so it can call Send on this same object without its new
    // callback being lost.
    if (Callback callback = std::move(_callback)) callback(this);
}
