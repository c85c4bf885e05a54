// NetPlaintextMaker: fixed-width and counted little-endian writes into the one body buffer.
#include "net/binary/NetPlaintextMaker.h"

#include <array>
#include <bit>
#include <cstring>

// Writes append at __offset into a single heap buffer. Fixed-width values pass through
// WriteLittleEndian, which lays out their bytes, while counted values get an i32 length first;
// both end in __writeBuffer, which alone advances the offset. ExtractData then copies out what
// lies before it.
NetPlaintextMaker::NetPlaintextMaker() : __buffer(std::make_unique<uint8_t[]>(BufferSize)) {}

template <class U> int32_t NetPlaintextMaker::WriteLittleEndian(U bits) {
    std::array<uint8_t, sizeof(U)> bytes{};
    // Shifting takes the lowest byte first on any host: the 16-bit value 0x1234 is stored as 34
    // 12.
    for (size_t i = 0; i < sizeof(U); ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    return __writeBuffer(bytes);
}

int32_t NetPlaintextMaker::__writeBuffer(std::span<const uint8_t> bytes) {
    // Tested before the copy, so a refused append leaves offset and buffer as they were; filling
    // the buffer exactly is allowed.
    if (static_cast<size_t>(__offset) + bytes.size() > BufferSize) throw NetBufferOverflow();
    // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!bytes.empty()) std::memcpy(__buffer.get() + __offset, bytes.data(), bytes.size());
    __offset += static_cast<int32_t>(bytes.size());
    return __offset;
}

// The unsigned cast keeps the two's complement bits: -2 becomes 0xFFFE and is stored as FE FF.
int32_t NetPlaintextMaker::WriteInt16(int16_t value) { return WriteLittleEndian(static_cast<uint16_t>(value)); }
int32_t NetPlaintextMaker::WriteUInt16(uint16_t value) { return WriteLittleEndian(value); }
int32_t NetPlaintextMaker::WriteInt32(int32_t value) { return WriteLittleEndian(static_cast<uint32_t>(value)); }
int32_t NetPlaintextMaker::WriteUInt32(uint32_t value) { return WriteLittleEndian(value); }
int32_t NetPlaintextMaker::WriteInt64(int64_t value) { return WriteLittleEndian(static_cast<uint64_t>(value)); }
int32_t NetPlaintextMaker::WriteUint64(uint64_t value) { return WriteLittleEndian(value); }
int32_t NetPlaintextMaker::WriteFloat(float value) { return WriteLittleEndian(std::bit_cast<uint32_t>(value)); }
int32_t NetPlaintextMaker::WriteDouble(double value) { return WriteLittleEndian(std::bit_cast<uint64_t>(value)); }
int32_t NetPlaintextMaker::WriteBool(bool value) { return WriteLittleEndian(static_cast<uint8_t>(value ? 1 : 0)); }

int32_t NetPlaintextMaker::WriteString(std::string_view utf8) {
    return WriteBytes({reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()});
}

int32_t NetPlaintextMaker::WriteBytes(std::span<const uint8_t> bytes) {
    // Bounding the size first keeps the cast to int32_t below from changing the count.
    if (bytes.size() > BufferSize) throw NetBufferOverflow();
    WriteInt32(static_cast<int32_t>(bytes.size()));
    return __writeBuffer(bytes);
}

std::vector<uint8_t> NetPlaintextMaker::ExtractData() const {
    return {__buffer.get(), __buffer.get() + __offset};
}
