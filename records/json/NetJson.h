// The JSON object model of what the client writes (insertion-ordered, compact text) and the codec's writer.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

/// Request bodies, the handshake and configuration files; insertion order matters on the wire. What the server
/// sends is read from NetReply documents instead.
using NetJson = nlohmann::ordered_json;

/// Compact JSON text (no whitespace, UTF-8 kept as is; invalid UTF-8 in strings becomes U+FFFD).
inline std::string NetJsonText(const NetJson& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

/// Appends exactly the bytes of NetJsonText(value) to `out`, without building the text first.
void NetJsonAppendText(const NetJson& value, std::vector<uint8_t>& out);

/// Takes the text in pieces as it is written: every byte once, in order, each piece ready to be changed in
/// place (enciphered) before the next is written, so that work runs beside the writing.
struct NetTextPieces {
    void* context = nullptr;
    void (*take)(void* context, std::span<uint8_t> piece) = nullptr;
};
/// NetJsonAppendText, handing the appended bytes to `pieces` on the way (the bytes in `out` are then what
/// `pieces` made of them).
void NetJsonAppendText(const NetJson& value, std::vector<uint8_t>& out, NetTextPieces pieces);
