// NetPlaintextReader: the bounded little-endian reader mirroring NetPlaintextMaker.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

/// Stateless: every read takes the bytes and a position, and advances the position past what it read.
/// Fixed-width reads past the end give 0 (false) and leave the position; counted reads whose count is negative
/// or longer than the bytes left give nothing and leave the position.
class NetPlaintextReader {
public:
    static int8_t ReadInt8(std::span<const uint8_t> bytes, size_t& position);
    static uint8_t ReadUInt8(std::span<const uint8_t> bytes, size_t& position);
    static int16_t ReadInt16(std::span<const uint8_t> bytes, size_t& position);
    static uint16_t ReadUInt16(std::span<const uint8_t> bytes, size_t& position);
    static int32_t ReadInt32(std::span<const uint8_t> bytes, size_t& position);
    static uint32_t ReadUInt32(std::span<const uint8_t> bytes, size_t& position);
    static int64_t ReadInt64(std::span<const uint8_t> bytes, size_t& position);
    static uint64_t ReadUInt64(std::span<const uint8_t> bytes, size_t& position);
    static float ReadFloat(std::span<const uint8_t> bytes, size_t& position);
    static double ReadDouble(std::span<const uint8_t> bytes, size_t& position);
    /// True for any non-zero byte.
    static bool ReadBool(std::span<const uint8_t> bytes, size_t& position);
    /// The UTF-8 text behind an i32 byte count (bytes kept as they are).
    static std::optional<std::string> ReadString(std::span<const uint8_t> bytes, size_t& position);
    static std::optional<std::vector<uint8_t>> ReadBytes(std::span<const uint8_t> bytes, size_t& position);
};
