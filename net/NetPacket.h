// NET_PACKET and NET_PLAIN_PACKET: a named JSON request or push, and a named binary push.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/client/NetJson.h"

/// An outgoing request or a JSON push: the request name (or the push name from "PKT") and its object.
struct NET_PACKET {
    std::string Name;
    NetJson Message = NetJson::object();
    std::vector<uint8_t> Plaintext;
};

/// A binary push: its route and payload.
struct NET_PLAIN_PACKET {
    std::string Name;
    std::vector<uint8_t> Plaintext;
};
