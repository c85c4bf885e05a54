// NET_PACKET and NET_PLAIN_PACKET: a named JSON request or push, and a named binary push.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/json/NetJson.h"
#include "records/json/NetReply.h"

/// An outgoing request, or a JSON push: the request name (or the push name from "PKT"). What is sent is
/// written into `Message`; what was received is read from `Received`.
struct NET_PACKET {
    std::string Name;
    /// The body to send, keys in insertion order (an empty object until fields are added).
    NetJson Message = NetJson::object();
    /// A push as it arrived: the whole object, "PKT" included.
    NetReply Received;
    std::vector<uint8_t> Plaintext;
};

/// A binary push: its route and payload.
struct NET_PLAIN_PACKET {
    std::string Name;
    std::vector<uint8_t> Plaintext;
};
