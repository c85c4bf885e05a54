// Fuzz target: every read of the binary body reader over arbitrary bytes, driven by the bytes themselves.
#include <cstddef>
#include <cstdint>
#include <span>

#include "net/binary/NetPlaintextReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    size_t position = 0;
    // Each step picks a read by the next byte; a read that does not advance ends the walk.
    for (int steps = 0; steps < 4096 && position < size; ++steps) {
        const size_t before = position;
        const uint8_t op = NetPlaintextReader::ReadUInt8(bytes, position);
        switch (op % 13) {
        case 0: (void)NetPlaintextReader::ReadInt8(bytes, position); break;
        case 1: (void)NetPlaintextReader::ReadUInt8(bytes, position); break;
        case 2: (void)NetPlaintextReader::ReadInt16(bytes, position); break;
        case 3: (void)NetPlaintextReader::ReadUInt16(bytes, position); break;
        case 4: (void)NetPlaintextReader::ReadInt32(bytes, position); break;
        case 5: (void)NetPlaintextReader::ReadUInt32(bytes, position); break;
        case 6: (void)NetPlaintextReader::ReadInt64(bytes, position); break;
        case 7: (void)NetPlaintextReader::ReadUInt64(bytes, position); break;
        case 8: (void)NetPlaintextReader::ReadFloat(bytes, position); break;
        case 9: (void)NetPlaintextReader::ReadDouble(bytes, position); break;
        case 10: (void)NetPlaintextReader::ReadBool(bytes, position); break;
        case 11: (void)NetPlaintextReader::ReadString(bytes, position); break;
        case 12: (void)NetPlaintextReader::ReadBytes(bytes, position); break;
        }
        if (position > size) __builtin_trap();
        if (position == before) break;
    }
    return 0;
}
