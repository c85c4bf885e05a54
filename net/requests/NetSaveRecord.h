// NetSaveRecord: the pooled request that uploads one enciphered action record on "saveRecord".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/pool/PoolInstance.h"
#include "net/client/NetReply.h"

/// Taken from the pool by the record upload and returned by its callback. The verdict of the record comes
/// later as the "recordResult" push; this reply carries only "resultCode".
class NetSaveRecord : public ReusePoolInstance {
public:
    using Callback = std::function<void(NetSaveRecord* request)>;

    /// The request name and its route prefix.
    static constexpr const char* Name = "saveRecord";
    static constexpr const char* RoutePrefix = "data.recordHandler.";

    int32_t resultCode = 0;
    /// Why the record did not reach the server (not connected, no route, connection lost); "" when it did.
    std::string netError;

    void Reuse() override {
        resultCode = 0;
        netError.clear();
    }
    /// Sends `message` (already enciphered) as the binary body; `callback` runs once with this object on the
    /// main thread, after the server's reply or the server client's refusal.
    void Send(std::vector<uint8_t> message, Callback callback);
    /// Reads "resultCode" (0 when absent or not an integer) and "netError", and calls the callback back.
    void OnResponse(const NetReply& data);

private:
    Callback _callback;
};
