// NetPlaintextReader: bounds-checked little-endian decoding.
#include "net/binary/NetPlaintextReader.h"

#include <bit>

namespace {
// Shared by the fixed-width readers and the count in ReadCounted. The position is compared with
// the size first because the unsigned subtraction would wrap for a position past the end and let
// the read through.
template <class U> U ReadLittleEndian(std::span<const uint8_t> bytes, size_t& position) {
    if (position > bytes.size() || bytes.size() - position < sizeof(U)) return 0;
    U value = 0;
    // Each byte is widened to U before its shift, so high bytes of 64-bit values survive: bytes 34
    // 12 give 0x34 | 0x12 << 8 = 0x1234.
    for (size_t i = 0; i < sizeof(U); ++i) value = static_cast<U>(value | static_cast<U>(bytes[position + i]) << (8 * i));
    position += sizeof(U);
    return value;
}

// The count and the span behind it, or nothing; the position moves only on success.
std::optional<std::span<const uint8_t>> ReadCounted(std::span<const uint8_t> bytes, size_t& position) {
    // Works on a copy, so a refused count leaves the caller's position in front of the count.
    size_t at = position;
    // Tested here because ReadLittleEndian answers a short read with 0, which would pass for a
    // valid empty value.
    if (at > bytes.size() || bytes.size() - at < 4) return std::nullopt;
    const int32_t count = static_cast<int32_t>(ReadLittleEndian<uint32_t>(bytes, at));
    // The count is compared with what remains after its own 4 bytes: in a 10-byte buffer read from
    // 0, a count of 6 is accepted and 7 is refused.
    if (count < 0 || static_cast<size_t>(count) > bytes.size() - at) return std::nullopt;
    position = at + static_cast<size_t>(count);
    // The span points into the caller's bytes and copies nothing; ReadString and ReadBytes make
    // the owned copies.
    return bytes.subspan(at, static_cast<size_t>(count));
}
} // namespace

// A 0 can be a stored value or a short read; only an unmoved position tells them apart.
int8_t NetPlaintextReader::ReadInt8(std::span<const uint8_t> b, size_t& p) { return static_cast<int8_t>(ReadLittleEndian<uint8_t>(b, p)); }
uint8_t NetPlaintextReader::ReadUInt8(std::span<const uint8_t> b, size_t& p) { return ReadLittleEndian<uint8_t>(b, p); }
int16_t NetPlaintextReader::ReadInt16(std::span<const uint8_t> b, size_t& p) { return static_cast<int16_t>(ReadLittleEndian<uint16_t>(b, p)); }
uint16_t NetPlaintextReader::ReadUInt16(std::span<const uint8_t> b, size_t& p) { return ReadLittleEndian<uint16_t>(b, p); }
int32_t NetPlaintextReader::ReadInt32(std::span<const uint8_t> b, size_t& p) { return static_cast<int32_t>(ReadLittleEndian<uint32_t>(b, p)); }
uint32_t NetPlaintextReader::ReadUInt32(std::span<const uint8_t> b, size_t& p) { return ReadLittleEndian<uint32_t>(b, p); }
int64_t NetPlaintextReader::ReadInt64(std::span<const uint8_t> b, size_t& p) { return static_cast<int64_t>(ReadLittleEndian<uint64_t>(b, p)); }
uint64_t NetPlaintextReader::ReadUInt64(std::span<const uint8_t> b, size_t& p) { return ReadLittleEndian<uint64_t>(b, p); }
float NetPlaintextReader::ReadFloat(std::span<const uint8_t> b, size_t& p) { return std::bit_cast<float>(ReadLittleEndian<uint32_t>(b, p)); }
double NetPlaintextReader::ReadDouble(std::span<const uint8_t> b, size_t& p) { return std::bit_cast<double>(ReadLittleEndian<uint64_t>(b, p)); }
bool NetPlaintextReader::ReadBool(std::span<const uint8_t> b, size_t& p) { return ReadLittleEndian<uint8_t>(b, p) != 0; }

// A count of 0 yields an empty string, distinct from the nullopt of a refused read.
std::optional<std::string> NetPlaintextReader::ReadString(std::span<const uint8_t> bytes, size_t& position) {
    auto counted = ReadCounted(bytes, position);
    if (!counted) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(counted->data()), counted->size());
}

std::optional<std::vector<uint8_t>> NetPlaintextReader::ReadBytes(std::span<const uint8_t> bytes, size_t& position) {
    auto counted = ReadCounted(bytes, position);
    if (!counted) return std::nullopt;
    return std::vector<uint8_t>(counted->begin(), counted->end());
}
