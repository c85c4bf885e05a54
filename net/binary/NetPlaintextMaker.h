// NetPlaintextMaker: the little-endian writer of binary request bodies (the action-record upload).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

/// Raised by a write that would pass the end of the buffer; nothing of that value is written.
class NetBufferOverflow : public std::runtime_error {
public:
    NetBufferOverflow() : std::runtime_error("NET BUFFER OVERFLOW!") {}
};

/// One fixed 1 MiB buffer, never grown; every value is laid out byte by byte in little-endian order whatever
/// the host, with no padding and no type tags. Each write returns the new offset.
class NetPlaintextMaker {
public:
    static constexpr size_t BufferSize = 1'048'576;

    NetPlaintextMaker();

    /// Offset back to 0; the old bytes stay in the buffer but are no longer part of the body.
    void Reset() { __offset = 0; }
    int32_t Offset() const { return __offset; }

    int32_t WriteInt16(int16_t value);
    int32_t WriteUInt16(uint16_t value);
    int32_t WriteInt32(int32_t value);
    int32_t WriteUInt32(uint32_t value);
    int32_t WriteInt64(int64_t value);
    int32_t WriteUint64(uint64_t value);
    int32_t WriteFloat(float value);
    int32_t WriteDouble(double value);
    /// 1 for true, 0 for false.
    int32_t WriteBool(bool value);
    /// i32 byte count of the UTF-8 text, then its bytes (no terminator).
    int32_t WriteString(std::string_view utf8);
    /// i32 byte count, then the bytes.
    int32_t WriteBytes(std::span<const uint8_t> bytes);

    /// A copy of the bytes written since the last reset.
    std::vector<uint8_t> ExtractData() const;

private:
    /// Appends already little-endian bytes; throws NetBufferOverflow when they do not fit.
    int32_t __writeBuffer(std::span<const uint8_t> bytes);
    template <class U> int32_t WriteLittleEndian(U bits);

    std::unique_ptr<uint8_t[]> __buffer;
    int32_t __offset = 0;
};
