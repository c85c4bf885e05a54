// PackageProtocol: framing of packages into bytes and back.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/base/Result.h"
#include "net/client/Package.h"

/// Raised for what the client cannot send: a body longer than a package can state.
class NetProtocolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PackageProtocol {
public:
    static constexpr size_t HeadLength = 4;
    /// The largest body the 24-bit length field can state.
    static constexpr uint32_t MaxBodyLength = 0xFFFFFF;

    /// The 4-byte header of an empty package.
    static std::vector<uint8_t> encode(PackageType type);
    /// Header plus body. Throws NetProtocolError for a body longer than MaxBodyLength.
    static std::vector<uint8_t> encode(PackageType type, std::span<const uint8_t> body);
    /// The package of one whole framed unit: type from byte 0, body from offset 4; an error when fewer than 4
    /// bytes are given.
    static engine::Result<Package> decode(std::span<const uint8_t> bytes);
};
