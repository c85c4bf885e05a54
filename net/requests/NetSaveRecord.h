// NetSaveRecord: the request "saveRecord": uploads one enciphered action record as its binary body.
#pragma once

#include <cstdint>
#include <span>

#include "net/requests/NetRequest.h"

/// The reply carries only "resultCode"; the record's verdict comes later as the "recordResult" push. Like every
/// member, a send ends exactly once: with the server's reply, a refusal of the server client, or the time-out.
class NetSaveRecord : public NetRequest<NetSaveRecord> {
public:
    static constexpr const char* Name = "saveRecord";
    static constexpr const char* RoutePrefix = "data.recordHandler.";

    int32_t resultCode = 0;

    /// Sends `message` (already enciphered) as it is.
    void Send(std::span<const uint8_t> message, Callback callback) { SendBytes(std::move(callback), message); }
    template <class V>
    void Fields(V&) {}
};
