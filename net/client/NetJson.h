// The JSON object model of the server client (insertion-ordered, compact text) and the codec's writer and reader.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

/// Request bodies, replies and pushes; insertion order matters on the wire (handshake, request bodies).
using NetJson = nlohmann::ordered_json;

/// Compact JSON text (no whitespace, UTF-8 kept as is; invalid UTF-8 in strings becomes U+FFFD).
inline std::string NetJsonText(const NetJson& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

/// Appends exactly the bytes of NetJsonText(value) to `out`, without building the text first.
void NetJsonAppendText(const NetJson& value, std::vector<uint8_t>& out);

/// Reads JSON text into a NetJson giving exactly what NetJson::parse(text, nullptr, false) gives: the same values,
/// number kinds (unsigned, integer, float), key order, last-wins duplicate keys and the same rejections (a
/// discarded value). Keeps its work buffers between calls; not locked, so one per user (the codec of a
/// connection, under the connection lock).
class NetJsonReader {
public:
    NetJsonReader();
    ~NetJsonReader();
    NetJsonReader(const NetJsonReader&) = delete;
    NetJsonReader& operator=(const NetJsonReader&) = delete;

    /// The value `text` holds, or a discarded value when it is not one whole JSON text.
    NetJson parse(std::span<const uint8_t> text);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};
