// The JSON object model of the server client: keys kept in insertion order, written compactly.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

/// Request bodies, replies and pushes; insertion order matters on the wire (handshake, request bodies).
using NetJson = nlohmann::ordered_json;

/// Compact JSON text (no whitespace, UTF-8 kept as is; invalid UTF-8 in strings becomes U+FFFD).
inline std::string NetJsonText(const NetJson& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
