// Package: one framed unit of the game-server protocol (type, 24-bit big-endian length, body).
#pragma once

#include <cstdint>
#include <vector>

enum class PackageType : uint8_t {
    PKG_HANDSHAKE = 1,
    PKG_HANDSHAKE_ACK = 2,
    PKG_HEARTBEAT = 3,
    PKG_DATA = 4,
    PKG_KICK = 5,
    PKG_PLAINTEXT = 6,
};

/// A received or outgoing package; `length` is the body length.
struct Package {
    PackageType type = PackageType::PKG_DATA;
    uint32_t length = 0;
    std::vector<uint8_t> body;
};
