// Package framing: one type byte, a 24-bit big-endian body length, the body.
#include "net/client/PackageProtocol.h"

#include "net/client/NetWorkState.h"

// Frames packages for the wire and takes them apart again, and also gives the names of connection
// states for log lines. A package is a four-byte head, which encode writes in front of the body,
// and decode hands back the type and the body without the head.
const char* NetWorkStateName(NetWorkState state) {
    switch (state) {
        case NetWorkState::CLOSED: return "CLOSED";
        case NetWorkState::CONNECTING: return "CONNECTING";
        case NetWorkState::CONNECTED: return "CONNECTED";
        case NetWorkState::DISCONNECTED: return "DISCONNECTED";
        case NetWorkState::TIMEOUT: return "TIMEOUT";
        case NetWorkState::ERROR: return "ERROR";
    }
    return "UNKNOWN";
}

std::vector<uint8_t> PackageProtocol::encode(PackageType type) { return encode(type, {}); }

std::vector<uint8_t> PackageProtocol::encode(PackageType type, std::span<const uint8_t> body) {
    if (body.size() > MaxBodyLength) throw NetProtocolError("package body too long");
    std::vector<uint8_t> out(HeadLength + body.size());
    const auto n = static_cast<uint32_t>(body.size());
    out[0] = static_cast<uint8_t>(type);
    // The size check above keeps n within these three bytes, so 0x012345 is written as 01 23 45.
    out[1] = static_cast<uint8_t>(n >> 16);
    out[2] = static_cast<uint8_t>(n >> 8);
    out[3] = static_cast<uint8_t>(n);
    if (!body.empty()) std::copy(body.begin(), body.end(), out.begin() + HeadLength);
    return out;
}

engine::Result<Package> PackageProtocol::decode(std::span<const uint8_t> bytes) {
    if (bytes.size() < HeadLength) return engine::Error{"package shorter than its header"};
    Package p;
    p.type = static_cast<PackageType>(bytes[0]);
    // The length in bytes 1 to 3 is not consulted: everything after the head becomes the body, so
    // callers must pass exactly one package.
    p.body.assign(bytes.begin() + HeadLength, bytes.end());
    p.length = static_cast<uint32_t>(p.body.size());
    return p;
}
